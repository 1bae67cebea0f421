/*
 * Gives a key part its look and its cut depth, which stays readable through Depth().
 */
#include "lockkey/KeyPartController.h"

#include "engine/core/Random.h"
#include "engine/render/Renderer.h"
#include "util/SceneObjectExtensions.h"

void KeyPartController::Setup(const std::shared_ptr<engine::Material>& bodyMaterial,
                              bool isBonusStage) {
    if (bodyMaterial) {
        if (auto* r = GetComponent<engine::Renderer>()) r->SetMaterial(bodyMaterial);
        if (_mDekoObject)
            if (auto* r = _mDekoObject->GetComponent<engine::Renderer>())
                r->SetMaterial(bodyMaterial);
    }
    // A draw of 3 gives 3 × 0.05 = 0.15.
    _mDepth = isBonusStage ? 0.0f : static_cast<float>(engine::Random::Range(1, 4)) * kDepthStep;
    // The move adds to the cut's present z, so a second Setup would shift it further.
    if (_mDekoObject) SceneObjectExtensions::AddLocalPositionZ(*_mDekoObject, _mDepth);
}
