#pragma once
// A treasure: the object that a treasure reveal shows big in the middle of the effect layer. Its
// template gives it a renderer (whose box is the treasure's size) and the rigid body, collider and
// gravity that make it a falling object anywhere else; the reveal takes those away.
//
// Each frame a treasure that no camera sees is destroyed, so one that has fallen or been thrown
// out of every view goes by itself; once its spin is started it turns about the world's y axis
// by a fixed angle per frame.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Geometry.h"
#include "engine/render/Renderer.h"

class TreasureController : public engine::Component {
public:
    engine::Handle<engine::Renderer> _mRenderer;
    // Degrees per frame, not per second.
    float _mRotationSpeed = 0.5f;

    void StartRotation() { _mNeedRotation = true; }
    bool NeedRotation() const { return _mNeedRotation; }
    // Takes away the first rigid body, gravity component and collider in the treasure's
    // hierarchy: it no longer falls or collides, from this moment on.
    void DisableRigid();
    // The world-space box of the treasure's renderer (empty without one).
    engine::Bounds GetBounds() const;

    void VisitHandles(engine::HandleVisitor& v) override { v(_mRenderer); }

protected:
    void OnUpdate() override;

private:
    bool _mNeedRotation = false;
};
