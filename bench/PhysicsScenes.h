#pragma once
// The two physics scenes the benchmarks measure, built once here so that our world and the
// Bullet peer run the very same ones: the side view of a 10-pin lock that the pin rays cast
// into, and the 50 pin parts a forced opening blows out of the cylinder.

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace bench {

constexpr int kPins = 10;
constexpr int kSideKeyLayer = 8;
constexpr int kBlownParts = 5 * kPins;
constexpr int kSettleSteps = 250;  // five seconds at 50 Hz
constexpr float kSettleStep = 0.02f;

// The explosion of a forced opening: an impulse from a point just in front of the cylinder.
constexpr float kBlastForce = 5;
constexpr float kBlastRadius = 20;
inline const engine::Vec3 kBlastCenter{-0.2f, 0.8f, 0};

// A pin part: a 16-sided prism standing on its lower end.
inline std::vector<engine::Vec3> PinPoints(float radius, float height) {
    std::vector<engine::Vec3> points;
    for (int i = 0; i < 16; ++i) {
        const float a = 2 * engine::kPi * static_cast<float>(i) / 16.0f;
        points.push_back({radius * std::cos(a), 0, radius * std::sin(a)});
        points.push_back({radius * std::cos(a), height, radius * std::sin(a)});
    }
    return points;
}

// The side view of a 10-pin lock: 30 colliders. The key's cuts (10 boxes, turned a little, as
// the cut depths tilt them) and its tip (a convex mesh) on the key's layer; the lock body, a
// pin part per pin and a few shop props on the default layer.
inline void BuildLock(engine::Engine& e) {
    using engine::Vec3;
    engine::SceneObject& key = e.CreateObject("key");
    key.GetNode().SetPosition({0, -0.2f, 0});
    for (int i = 0; i < kPins; ++i) {
        engine::SceneObject& cut = e.CreateObject("cut", &key);
        cut.SetLayer(kSideKeyLayer);
        cut.GetNode().SetLocalPosition({0.58f - 0.1709062f * static_cast<float>(i), 0, 0});
        cut.GetNode().SetLocalEulerAngles({0, 0, static_cast<float>(i % 3) * 5.0f});
        cut.GetNode().SetLocalScale({1, 1 + 0.1f * static_cast<float>(i % 4), 1});
        cut.AddComponent<engine::BoxCollider>(Vec3{0, 0.05f, 0}, Vec3{0.17f, 0.1f, 0.1f});
    }
    engine::SceneObject& tip = e.CreateObject("tip", &key);
    tip.SetLayer(kSideKeyLayer);
    tip.GetNode().SetLocalPosition({-1.2f, 0, 0});
    tip.AddComponent<engine::MeshCollider>(PinPoints(0.05f, 0.1f));

    engine::SceneObject& body = e.CreateObject("lock body");
    body.AddComponent<engine::BoxCollider>(Vec3{0, 0.3f, 0}, Vec3{2.0f, 1.2f, 0.3f});
    for (int i = 0; i < kPins; ++i) {
        engine::SceneObject& part = e.CreateObject("pin part");
        part.GetNode().SetPosition({0.58f - 0.1709062f * static_cast<float>(i), 0.1f, 0.4f});
        part.AddComponent<engine::MeshCollider>(PinPoints(0.03f, 0.2f));
    }
    for (int i = 0; i < 30 - 2 * kPins - 2; ++i) {
        engine::SceneObject& prop = e.CreateObject("prop");
        prop.GetNode().SetPosition({static_cast<float>(i) - 4, -1, 2});
        prop.AddComponent<engine::BoxCollider>();
    }
}

// One frame's pin rays: straight down from above each pin, 20 long, on the key's layer.
inline std::vector<engine::Vec3> PinRayOrigins() {
    std::vector<engine::Vec3> origins;
    for (int i = 0; i < kPins; ++i)
        origins.push_back({0.58f - 0.1709062f * static_cast<float>(i), 1.0f, 0});
    return origins;
}
constexpr float kPinRayLength = 20;
// The length of a fixed pin's rays in the game.
constexpr float kGamePinRayLength = 20;

// The floor and the 50 pin parts, each a convex mesh with a body, stacked five to a pin.
// Returns the parts' bodies; the explosion is left to the caller (see BlastImpulse).
inline std::vector<engine::Rigidbody*> BuildBlownPins(engine::Engine& e) {
    using engine::Vec3;
    engine::SceneObject& floor = e.CreateObject("floor");
    floor.GetNode().SetPosition({0, -0.5f, 0});
    floor.AddComponent<engine::BoxCollider>(Vec3{}, Vec3{20, 1, 20});
    std::vector<engine::Rigidbody*> bodies;
    for (int i = 0; i < kPins; ++i)
        for (int part = 0; part < 5; ++part) {
            engine::SceneObject& o = e.CreateObject("part");
            o.GetNode().SetPosition(
                {0.58f - 0.17f * static_cast<float>(i), 1 + 0.25f * static_cast<float>(part), 0});
            o.AddComponent<engine::MeshCollider>(PinPoints(0.04f, 0.2f));
            bodies.push_back(&o.AddComponent<engine::Rigidbody>());
        }
    return bodies;
}

// How the blown pins ended: resting on the floor (their centre of mass above it and below a
// standing part's), asleep, or through the floor (its top is 20 by 20 about the origin).
struct SettledTally {
    int onFloor = 0;
    int asleep = 0;
    int fellThrough = 0;

    void Add(engine::Vec3 centerOfMass, bool sleeping) {
        const bool overFloor = std::abs(centerOfMass.x) < 10 && std::abs(centerOfMass.z) < 10;
        onFloor += overFloor && centerOfMass.y > 0 && centerOfMass.y < 0.2f ? 1 : 0;
        fellThrough += overFloor && centerOfMass.y < 0 ? 1 : 0;
        asleep += sleeping ? 1 : 0;
    }
};

// The rule both worlds' blown pins must meet before their steps are reported: at the end every
// part is asleep, resting on the floor inside its edges, and none went through it.
inline bool AllAtRest(const SettledTally& tally) {
    return tally.asleep == kBlownParts && tally.onFloor == kBlownParts && tally.fellThrough == 0;
}
inline constexpr const char* kNotAtRest =
    "every blown part should end asleep on the floor, none through it";

inline SettledTally TallySettled(const std::vector<engine::Rigidbody*>& parts) {
    SettledTally tally;
    for (engine::Rigidbody* part : parts) tally.Add(part->WorldCenterOfMass(), part->IsSleeping());
    return tally;
}

}  // namespace bench
