/*
 * Turns a tap on a label into a browser call: the tap position is matched against the label's
 * links, and the id of the link hit is opened as the address.
 */
#include "ads/RookConsentLink.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Label.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Application.h"

void RookConsentLink::OnPointerClick(engine::PointerEventData& e) {
    const auto* label = Owner().GetComponent<engine::Label>();
    if (label == nullptr) return;
    const auto* canvas = Owner().GetComponentInParent<engine::Canvas>();
    const engine::Camera* camera = canvas != nullptr ? canvas->EventCamera() : nullptr;
    const int link = label->FindIntersectingLink(e.position, camera);
    // A negative index means no link was hit.
    if (link < 0 || static_cast<size_t>(link) >= label->Links().size()) return;
    engine::Application::OpenUrl(label->Links()[static_cast<size_t>(link)].id);
}
