#pragma once
// A particle system simulated on the CPU each frame: particles emitted at a rate and in bursts
// from a shape, moving with their start speed under gravity, ageing through their lifetime with
// colour and size changing over it. The live particles are exposed for a renderer to draw.
//
// Timing follows the animation service (AnimationSystem.h): Play in frame F, first step in frame
// F + 1. Each step ages and moves the living particles first, then emits; a new particle starts
// at age 0, does not move in the step that made it, and is removed in the first step in which
// its age reaches its lifetime (within kTimeEpsilon). A burst at time t fires in the first step
// whose system time reaches t, once per cycle. The system's cycle lasts `duration`; a looping
// system starts it over, one that does not stops emitting at its end and stops playing when its
// last particle has died.
//
// The modules are plain records, set before playing (and changeable at any time):
//
//   auto& coins = object.AddComponent<engine::ParticleSystem>();
//   coins.main.duration = 1.0f;
//   coins.main.looping = false;
//   coins.main.startLifetime = {0.6f, 0.9f};
//   coins.emission.rateOverTime = 0;
//   coins.emission.bursts.push_back({.time = 0, .minCount = 12, .maxCount = 12});
//   coins.shape.shape = engine::ParticleShape::Sphere;

#include <cstdint>
#include <span>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Curve.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vec.h"

namespace engine {

// A value drawn uniformly between two bounds (engine::Random) for each particle.
struct MinMax {
    float min = 0;
    float max = 0;
    constexpr MinMax() = default;
    constexpr MinMax(float value) : min(value), max(value) {}
    constexpr MinMax(float lo, float hi) : min(lo), max(hi) {}
    float Draw() const;
};

// A colour over a normalised time: colour keys and alpha keys, each linear between keys.
class Gradient {
public:
    Gradient() = default;
    Gradient(std::vector<Keyframe<Color>> colorKeys, std::vector<Keyframe<float>> alphaKeys);
    // White and opaque when there are no keys.
    Color Evaluate(float t) const;

private:
    AnimationCurve r_, g_, b_, a_;
};

struct ParticleBurst {
    float time = 0;
    int minCount = 1;
    int maxCount = 1;
    int cycles = 1;         // how many times it fires in one cycle of the system
    float interval = 0.0f;  // seconds between those times
};

enum class ParticleShape : uint8_t {
    Cone,    // from a disc of `radius` around the axis, opening by `angle` towards its rim
    Sphere,  // from inside a ball of `radius`, outwards
    Box,     // from inside a box of `boxSize`, along the axis
};

enum class SimulationSpace : uint8_t {
    Local,  // particles move with the object (positions in its local space)
    World,  // particles stay where they were emitted (positions in world space)
};

struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age = 0;
    float lifetime = 1;
    float startSize = 1;
    float size = 1;
    Color startColor;
    Color color;
};

class ParticleSystem : public Component, private anim_detail::Animated {
public:
    struct MainModule {
        float duration = 5.0f;
        bool looping = true;
        bool playOnCreate = true;  // plays whenever the component becomes enabled
        float startDelay = 0.0f;
        MinMax startLifetime = 5.0f;
        MinMax startSpeed = 5.0f;
        MinMax startSize = 1.0f;
        Color startColor = Color::White();
        bool randomStartColor = false;  // between startColor and startColorMax
        Color startColorMax = Color::White();
        float gravityModifier = 0.0f;  // times the world's gravity, (0, -9.81, 0)
        SimulationSpace simulationSpace = SimulationSpace::Local;
        int maxParticles = 1000;
        bool unscaledTime = false;
    };
    struct EmissionModule {
        float rateOverTime = 10.0f;  // particles per second
        std::vector<ParticleBurst> bursts;
    };
    struct ShapeModule {
        ParticleShape shape = ParticleShape::Cone;
        float angle = 25.0f;  // degrees
        float radius = 1.0f;
        Vec3 boxSize = Vec3::One();
        // Turns the shape from its local axis, +Y, in degrees.
        Vec3 rotation;
    };
    struct ColorOverLifetimeModule {
        bool enabled = false;
        Gradient color;  // multiplies the start colour
    };
    struct SizeOverLifetimeModule {
        bool enabled = false;
        AnimationCurve size;  // multiplies the start size, over the normalised age
    };

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    ColorOverLifetimeModule colorOverLifetime;
    SizeOverLifetimeModule sizeOverLifetime;

    ParticleSystem() = default;
    // A copy has the same modules and no particles.
    ParticleSystem(const ParticleSystem& other);

    // With `withChildren`, the particle systems of every descendant too. Play on a system that
    // is emitting does nothing; on one that stopped it starts a new cycle.
    void Play(bool withChildren = true);
    // Stops emitting; the living particles live on unless `clear`.
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    // Emits `count` particles now (they age from the next step).
    void Emit(int count);

    // From Play until it is stopped, or (not looping) until its cycle ended and its last
    // particle died.
    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return emitting_; }
    bool IsAlive() const { return emitting_ || !particles_.empty(); }
    // Seconds into the current cycle.
    float Time() const { return static_cast<float>(time_); }

    // Positions in the local or world space the main module names.
    std::span<const Particle> Particles() const { return particles_; }
    size_t ParticleCount() const { return particles_.size(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void AnimationStep(float deltaTime, float unscaledDeltaTime, int64_t frame) override;
    void PlayOwn();
    void Spawn(int count);
    void EmitBetween(double from, double to);

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    double time_ = 0;         // within the current cycle
    double delay_ = 0;        // start delay left
    double fired_ = 0;        // bursts at or before this time have fired in this cycle
    bool cycleFresh_ = true;  // nothing of this cycle has fired yet
    double rateCarry_ = 0;    // fractional particles owed by the rate
    int64_t playFrame_ = 0;
};

}  // namespace engine
