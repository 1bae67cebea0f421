#include "engine/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Quat.h"

namespace engine {
namespace {

constexpr Vec3 kGravity{0.0f, -9.81f, 0.0f};
// A cycle far shorter than a frame must not spin for long in one step.
constexpr int kMaxCyclesPerStep = 1000;
// The reserve for particles is taken at play; a larger maxParticles grows past it as needed.
constexpr int kReserveCap = 4096;

}  // namespace

float MinMax::Draw() const {
    return min == max ? min : Random::Range(min, max);
}

Gradient::Gradient(std::vector<Keyframe<Color>> colorKeys, std::vector<Keyframe<float>> alphaKeys) {
    for (const auto& k : colorKeys) {
        r_.AddKey(k.time, k.value.r);
        g_.AddKey(k.time, k.value.g);
        b_.AddKey(k.time, k.value.b);
    }
    for (const auto& k : alphaKeys) a_.AddKey(k.time, k.value);
}

Color Gradient::Evaluate(float t) const {
    return {r_.Evaluate(t), g_.Evaluate(t), b_.Evaluate(t), a_.Evaluate(t)};
}

ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Component(other),
      anim_detail::Animated(other),
      main(other.main),
      emission(other.emission),
      shape(other.shape),
      colorOverLifetime(other.colorOverLifetime),
      sizeOverLifetime(other.sizeOverLifetime) {}

void ParticleSystem::OnEnable() {
    AnimationSystem::Of(*this).Add(*this);
    if (main.playOnCreate) PlayOwn();
}

void ParticleSystem::OnDisable() {
    AnimationSystem::Of(*this).Remove(*this);
    playing_ = false;
    emitting_ = false;
    particles_.clear();
}

void ParticleSystem::Play(bool withChildren) {
    if (!withChildren) {
        PlayOwn();
        return;
    }
    for (ParticleSystem* p : Owner().GetComponentsInChildren<ParticleSystem>(true)) p->PlayOwn();
}

void ParticleSystem::PlayOwn() {
    if (emitting_ || !IsActiveAndEnabled()) return;
    playing_ = true;
    emitting_ = true;
    time_ = 0;
    delay_ = main.startDelay > 0 ? main.startDelay : 0;
    fired_ = 0;
    cycleFresh_ = true;
    rateCarry_ = 0;
    playFrame_ = GetEngine().Time().frameCount;
    particles_.reserve(static_cast<size_t>(std::clamp(main.maxParticles, 0, kReserveCap)));
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    auto stop = [clear](ParticleSystem& p) {
        p.emitting_ = false;
        p.playing_ = false;
        if (clear) p.particles_.clear();
    };
    if (!withChildren) {
        stop(*this);
        return;
    }
    for (ParticleSystem* p : Owner().GetComponentsInChildren<ParticleSystem>(true)) stop(*p);
}

void ParticleSystem::Clear(bool withChildren) {
    if (!withChildren) {
        particles_.clear();
        return;
    }
    for (ParticleSystem* p : Owner().GetComponentsInChildren<ParticleSystem>(true))
        p->particles_.clear();
}

void ParticleSystem::Emit(int count) {
    if (count > 0) Spawn(count);
}

void ParticleSystem::Spawn(int count) {
    const Node& node = GetNode();
    const bool world = main.simulationSpace == SimulationSpace::World;
    const bool turned = shape.rotation != Vec3{};
    const Quat shapeTurn = Quat::Euler(shape.rotation);
    const size_t cap = static_cast<size_t>(std::max(0, main.maxParticles));
    for (int k = 0; k < count && particles_.size() < cap; ++k) {
        Vec3 pos, dir;
        switch (shape.shape) {
            case ParticleShape::Cone: {
                const float opening = std::clamp(shape.angle, 0.0f, 89.0f) * kDeg2Rad;
                const float phi = Random::Range(0.0f, 2.0f * kPi);
                const float u = Random::Value();
                float tilt;
                if (shape.radius > 0) {
                    const float r = shape.radius * std::sqrt(u);
                    pos = {r * std::cos(phi), 0.0f, r * std::sin(phi)};
                    tilt = opening * (r / shape.radius);
                } else {
                    tilt = std::acos(1.0f - u * (1.0f - std::cos(opening)));
                }
                dir = {std::sin(tilt) * std::cos(phi), std::cos(tilt),
                       std::sin(tilt) * std::sin(phi)};
                break;
            }
            case ParticleShape::Sphere: {
                const float y = Random::Range(-1.0f, 1.0f);
                const float phi = Random::Range(0.0f, 2.0f * kPi);
                const float ring = std::sqrt(std::max(0.0f, 1.0f - y * y));
                dir = {ring * std::cos(phi), y, ring * std::sin(phi)};
                pos = dir * (shape.radius * std::cbrt(Random::Value()));
                break;
            }
            case ParticleShape::Box: {
                pos = {(Random::Value() - 0.5f) * shape.boxSize.x,
                       (Random::Value() - 0.5f) * shape.boxSize.y,
                       (Random::Value() - 0.5f) * shape.boxSize.z};
                dir = Vec3::Up();
                break;
            }
        }
        if (turned) {
            pos = shapeTurn * pos;
            dir = shapeTurn * dir;
        }
        if (world) {
            pos = node.TransformPoint(pos);
            dir = node.TransformDirection(dir);
        }
        Particle p;
        p.position = pos;
        p.velocity = dir * main.startSpeed.Draw();
        p.lifetime = std::max(main.startLifetime.Draw(), 0.0f);
        p.startSize = main.startSize.Draw();
        p.startColor = main.randomStartColor
                           ? Color::Lerp(main.startColor, main.startColorMax, Random::Value())
                           : main.startColor;
        p.color = colorOverLifetime.enabled ? p.startColor * colorOverLifetime.color.Evaluate(0)
                                            : p.startColor;
        p.size = sizeOverLifetime.enabled ? p.startSize * sizeOverLifetime.size.Evaluate(0)
                                          : p.startSize;
        particles_.push_back(p);
    }
}

void ParticleSystem::EmitBetween(double from, double to) {
    if (emission.rateOverTime > 0 && to > from) {
        rateCarry_ += (to - from) * static_cast<double>(emission.rateOverTime);
        // The small margin keeps 60 per second at 60 frames per second at one per frame.
        const int n = static_cast<int>(std::floor(rateCarry_ + 1e-6));
        if (n > 0) {
            rateCarry_ -= n;
            if (rateCarry_ < 0) rateCarry_ = 0;
            Spawn(n);
        }
    }
    for (const ParticleBurst& b : emission.bursts) {
        const int cycles = std::max(1, b.cycles);
        for (int c = 0; c < cycles; ++c) {
            const double at = static_cast<double>(b.time) + static_cast<double>(c) * b.interval;
            if (at > static_cast<double>(main.duration) + kTimeEpsilon) break;
            const double threshold = at - kTimeEpsilon;
            if (threshold <= to && (cycleFresh_ || threshold > fired_)) {
                const int lo = std::min(b.minCount, b.maxCount);
                const int hi = std::max(b.minCount, b.maxCount);
                Spawn(lo == hi ? lo : Random::Range(lo, hi + 1));
            }
        }
    }
    fired_ = to;
    cycleFresh_ = false;
}

void ParticleSystem::AnimationStep(float deltaTime, float unscaledDeltaTime, int64_t frame) {
    const double d = main.unscaledTime ? unscaledDeltaTime : deltaTime;
    if (!particles_.empty()) {
        Vec3 g = kGravity * main.gravityModifier;
        if (main.simulationSpace == SimulationSpace::Local && main.gravityModifier != 0)
            g = GetNode().Rotation().Inverse() * g;
        const float step = static_cast<float>(d);
        for (size_t i = 0; i < particles_.size();) {
            Particle& p = particles_[i];
            p.age += step;
            if (p.age >= p.lifetime - static_cast<float>(kTimeEpsilon)) {
                p = particles_.back();
                particles_.pop_back();
                continue;
            }
            p.velocity += g * step;
            p.position += p.velocity * step;
            const float life = p.lifetime > 0 ? p.age / p.lifetime : 1.0f;
            if (colorOverLifetime.enabled)
                p.color = p.startColor * colorOverLifetime.color.Evaluate(life);
            if (sizeOverLifetime.enabled)
                p.size = p.startSize * sizeOverLifetime.size.Evaluate(life);
            ++i;
        }
    }
    if (emitting_ && frame > playFrame_) {
        double remaining = d;
        if (delay_ > 0) {
            if (remaining < delay_ - kTimeEpsilon) {
                delay_ -= remaining;
                remaining = -1;
            } else {
                remaining = std::max(0.0, remaining - delay_);
                delay_ = 0;
            }
        }
        if (remaining >= 0) {
            const double duration = std::max(static_cast<double>(main.duration), kTimeEpsilon);
            double t = time_ + remaining;
            int cycles = 0;
            while (t >= duration - kTimeEpsilon) {
                EmitBetween(time_, duration);
                if (!main.looping) {
                    emitting_ = false;
                    time_ = duration;
                    break;
                }
                const double rest = t - duration;
                if (rest < kTimeEpsilon) {
                    t = duration;
                    time_ = duration;
                    break;
                }
                time_ = 0;
                t = rest;
                cycleFresh_ = true;
                if (++cycles >= kMaxCyclesPerStep) t = std::fmod(t, duration);
            }
            if (emitting_ && t > time_) {
                EmitBetween(time_, t);
                time_ = t;
            } else if (emitting_ && cycleFresh_) {
                EmitBetween(time_, t);
            }
        }
    }
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

}  // namespace engine
