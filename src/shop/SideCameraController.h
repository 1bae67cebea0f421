#pragma once
// The side camera: the cut-away view of key and lock, drawn in a viewport of its own on top of
// the shop view. It opens that viewport out of its centre (Show), closes it (Hide) and gives it a
// small, a middle or a heavy shake when pins click into place or are broken.
//
// The camera's viewport, field of view and world position as the scene set them are recorded
// once, before the first frame or at the first call that needs them, whichever comes first: the
// play director may hide the side view in its own first frame, before this component's.
//
// Timings: the viewport opens and closes over kViewportSeconds (0.4 s). Shake: +0.01 in world x
// and back, 0.05 s each way. ShakeMiddle: +0.05 and back, three times. ShakeHeavy: a 0.5 s
// position shake of strength 0.5. A new shake first stops the running one and puts the camera
// back where it started, so shakes never drift. The framing of the side view may move that rest
// place for each key and lock (SetRestPosition).

#include <functional>

#include "engine/core/Component.h"
#include "engine/math/Geometry.h"
#include "engine/math/Vec.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"

class SideCameraController : public engine::Component {
public:
    static constexpr float kViewportSeconds = 0.4f;
    static constexpr float kShakeOffset = 0.01f;
    static constexpr float kShakeMiddleOffset = 0.05f;
    static constexpr float kShakeStepSeconds = 0.05f;
    static constexpr int kShakeMiddleLoops = 3;
    static constexpr float kShakeHeavySeconds = 0.5f;
    static constexpr float kShakeHeavyStrength = 0.5f;
    static constexpr int kShakeHeavyVibrato = 20;
    static constexpr float kShakeHeavyRandomness = 90.0f;

    // With animation the viewport grows to its recorded rectangle over 0.4 s and `callback`
    // runs when it is there; without, it is there at once and so is the callback.
    void Show(bool withAnimation, std::function<void()> callback);
    // Shrinks the viewport to its centre point: over 0.4 s with animation (the camera stays on),
    // at once without (and the camera is switched off).
    void Hide(bool withAnimation);

    void Shake();
    void ShakeMiddle();
    void ShakeHeavy();

    // Moves the place the camera rests at (where shakes start from and return to): at once when
    // no shake runs, else when the running one has ended.
    void SetRestPosition(engine::Vec3 position);

    engine::Camera& GetCamera() const;
    engine::Rect OriginalRect() const { return _mOriginalRect; }
    engine::Vec3 OriginalPosition() const { return _mOriginalPosition; }

protected:
    void OnStart() override { Record(); }

private:
    void Record();
    // Stops a running shake and puts the camera back to its recorded position.
    void ResetShake();

    engine::Rect _mOriginalRect;
    float _mFieldOfView = 0;
    engine::Vec3 _mOriginalPosition;
    bool _mRecorded = false;
    engine::TweenRef _mShake;
};
