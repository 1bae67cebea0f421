#pragma once
// The frame round the side view: keeps the UI rectangle it sits on over the side camera's
// viewport, `outset` canvas units larger on every side, as the viewport opens, closes and changes
// with the screen, and hides its images while the viewport is closed or the camera is off. Its
// rectangle's parent must cover the whole screen (the root canvas), since the viewport is a share
// of the screen.

#include "engine/core/Component.h"
#include "engine/math/Geometry.h"
#include "engine/render/Camera.h"

class SideViewInset : public engine::Component {
public:
    engine::Handle<engine::Camera> camera;
    float outset = 0;

    void VisitHandles(engine::HandleVisitor& v) override { v(camera); }

protected:
    void OnLateUpdate() override;

private:
    bool shown_ = true;
    bool placed_ = false;
    engine::Rect placedRect_;
    float placedOutset_ = 0;
};
