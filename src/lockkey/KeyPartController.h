#pragma once
// One part of a key: a blade segment one pin spacing wide with its cut (the deko object), a tooth
// pushed along its local z axis by the cut depth. The cut carries the collider on the "SideKey"
// layer that the pins' rays find.

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

class KeyPartController : public engine::Component {
public:
    static constexpr float kDepthStep = 0.05f;

    engine::Handle<engine::SceneObject> _mDekoObject;  // set in the object template

    // The part's renderer and the cut's renderer take `bodyMaterial` when it is set; the cut
    // moves by k × 0.05 with k drawn from 1, 2, 3 (by 0 on a bonus stage).
    void Setup(const std::shared_ptr<engine::Material>& bodyMaterial, bool isBonusStage);

    // The depth the cut was moved by.
    float Depth() const { return _mDepth; }

    void VisitHandles(engine::HandleVisitor& v) override { v(_mDekoObject); }

private:
    float _mDepth = 0;
};
