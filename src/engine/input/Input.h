#pragma once
// Touches and the mouse as the game reads them in a frame. A host feeds raw pointer events at
// any time; BeginFrame turns them into this frame's state, so every reader in one frame sees the
// same touches, with the phases a phone reports: Began in the first frame, Moved or Stationary
// while held, Ended in the frame after the finger lifted (a touch that began and ended between
// two frames still shows Began in one frame and Ended in the next).

#include <functional>
#include <vector>

#include "engine/math/Vec.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;       // screen pixels, origin at the bottom left
    Vec2 deltaPosition;  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // --- Host side: raw events, any time between frames -------------------------------------
    void PointerDown(int fingerId, Vec2 position);
    void PointerMove(int fingerId, Vec2 position);
    void PointerUp(int fingerId, Vec2 position);
    void PointerCancel(int fingerId);
    // The touch is gone from the next frame on, with no ended phase at all.
    void PointerVanish(int fingerId);
    void MouseMove(Vec2 position);
    void MouseButton(bool down);

    // Builds this frame's state from the events received since the last call.
    void BeginFrame();

    // --- Game side: this frame's state -----------------------------------------------------
    int TouchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int index) const { return touches_.at(static_cast<size_t>(index)); }
    Vec2 MousePosition() const { return mousePosition_; }
    bool GetMouseButton() const { return mouseHeld_; }
    bool GetMouseButtonDown() const { return mouseDownThisFrame_; }
    bool GetMouseButtonUp() const { return mouseUpThisFrame_; }

    // Whether a pointer (finger id, or -1 for the mouse) is over a UI element. The UI canvas
    // installs the test; without one nothing is over the UI.
    using UiQuery = std::function<bool(Vec2 screenPosition)>;
    void SetUiQuery(UiQuery query) { uiQuery_ = std::move(query); }
    bool IsPointerOverUi(int fingerId) const;

private:
    struct RawTouch {
        int fingerId;
        Vec2 position;
        Vec2 lastFramePosition;
        bool beganPending;  // began since the last frame, not yet reported
        bool upPending;     // lifted since the last frame
        bool canceled;
        bool consumed;  // its end was reported this frame
    };

    std::vector<RawTouch> raw_;
    std::vector<Touch> touches_;
    Vec2 mousePosition_;
    bool mouseHeld_ = false;
    bool mouseDownEvent_ = false;
    bool mouseUpEvent_ = false;
    bool mouseDownThisFrame_ = false;
    bool mouseUpThisFrame_ = false;
    UiQuery uiQuery_;
};

}  // namespace engine
