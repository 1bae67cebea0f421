#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

void Input::PointerDown(int fingerId, Vec2 position) {
    for (auto& t : raw_)
        if (t.fingerId == fingerId && !t.upPending) return;  // already down
    raw_.push_back({fingerId, position, position, true, false, false, false});
}

void Input::PointerMove(int fingerId, Vec2 position) {
    for (auto& t : raw_)
        if (t.fingerId == fingerId && !t.upPending) t.position = position;
}

void Input::PointerUp(int fingerId, Vec2 position) {
    for (auto& t : raw_)
        if (t.fingerId == fingerId && !t.upPending) {
            t.position = position;
            t.upPending = true;
        }
}

void Input::PointerCancel(int fingerId) {
    for (auto& t : raw_)
        if (t.fingerId == fingerId && !t.upPending) {
            t.upPending = true;
            t.canceled = true;
        }
}

void Input::PointerVanish(int fingerId) {
    std::erase_if(raw_, [&](const RawTouch& t) { return t.fingerId == fingerId; });
}

void Input::MouseMove(Vec2 position) {
    mousePosition_ = position;
}

void Input::MouseButton(bool down) {
    if (down && !mouseHeld_) mouseDownEvent_ = true;
    if (!down && mouseHeld_) mouseUpEvent_ = true;
    mouseHeld_ = down;
}

void Input::BeginFrame() {
    // Touches reported as ended last frame are gone now.
    touches_.clear();
    for (auto& t : raw_) {
        Touch out;
        out.fingerId = t.fingerId;
        out.position = t.position;
        out.deltaPosition = t.beganPending ? Vec2{} : t.position - t.lastFramePosition;
        if (t.beganPending) {
            out.phase = TouchPhase::Began;
            t.beganPending = false;  // an up in the same interval is reported next frame
        } else if (t.upPending) {
            out.phase = t.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
            t.consumed = true;
        } else {
            out.phase = out.deltaPosition == Vec2{} ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        t.lastFramePosition = t.position;
        touches_.push_back(out);
    }
    std::erase_if(raw_, [](const RawTouch& t) { return t.consumed; });

    // A press and release between two frames still shows as a press, then a release.
    mouseDownThisFrame_ = mouseDownEvent_;
    mouseUpThisFrame_ = mouseUpEvent_ && !mouseDownEvent_;
    if (mouseDownEvent_ && mouseUpEvent_ && !mouseHeld_) {
        mouseDownEvent_ = false;  // report the release next frame
    } else {
        mouseDownEvent_ = false;
        mouseUpEvent_ = false;
    }
}

bool Input::IsPointerOverUi(int fingerId) const {
    if (!uiQuery_) return false;
    if (fingerId < 0) return uiQuery_(mousePosition_);
    for (const auto& t : touches_)
        if (t.fingerId == fingerId) return uiQuery_(t.position);
    return false;
}

}  // namespace engine
