#pragma once
// Pulls its rigid body down harder than the world's gravity: each physics step a dynamic body
// gains (0, -Force, 0) of acceleration, whatever its mass, on top of any gravity it already has.
// Kinematic bodies are left alone.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody.h"

namespace PaxLib {

class GravityController : public engine::Component {
public:
    float Force = 100;

protected:
    void OnCreate() override { _mRigidbody = GetComponent<engine::Rigidbody>(); }
    void OnFixedUpdate() override;

private:
    engine::Handle<engine::Rigidbody> _mRigidbody;
};

}  // namespace PaxLib
