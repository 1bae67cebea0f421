/*
 * Steps particle systems frame by frame and checks how many particles exist, where they are born
 * and how they move, fade and die. Settings are made while the object is inactive, since
 * activation is what starts a system that plays on creation. From then on each frame of 1/60 s
 * emits bursts and rate, ages the particles and removes those whose lifetime is reached; Emit adds
 * particles directly. Random bursts depend on the engine's shared seed.
 */
#include "engine/anim/ParticleSystem.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"
#include "engine/host/headless/HeadlessHost.h"

namespace {

using engine::ParticleBurst;
using engine::ParticleSystem;
using engine::SceneObject;
using engine::Vec3;

class ParticleSystemTest : public ::testing::Test {
protected:
    engine::HeadlessHost host;
    engine::Engine& e = host.GetEngine();
    SceneObject& emitter = e.CreateObject("emitter");

    // A system that only bursts, made inactive so that its settings are in place before it plays.
    ParticleSystem& Bursting(SceneObject& o, std::vector<ParticleBurst> bursts, float lifetime,
                             bool looping = false, float duration = 1.0f) {
        // Play on creation is left at its default, which is on, so reactivating the object below
        // starts the system with its settings complete.
        o.SetActive(false);
        ParticleSystem& p = o.AddComponent<ParticleSystem>();
        p.main.duration = duration;
        p.main.looping = looping;
        p.main.startLifetime = lifetime;
        // Turns off the steady flow, so that every particle counted comes from a burst.
        p.emission.rateOverTime = 0;
        p.emission.bursts = std::move(bursts);
        o.SetActive(true);
        return p;
    }
};

struct BurstCase {
    const char* name;
    std::vector<ParticleBurst> bursts;
    bool looping;
    // Frames to run, followed by the number of particles expected after them.
    int frames;
    size_t alive;
};

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class ParticleBurstTest : public ParticleSystemTest,
                          public ::testing::WithParamInterface<BurstCase> {};

TEST_P(ParticleBurstTest, BurstsFireOncePerCycle) {
    const BurstCase& c = GetParam();
    // With a lifetime of 100 s nothing dies during the test, so the number alive is the total ever
    // emitted. A cycle lasts 0.5 s.
    ParticleSystem& p = Bursting(emitter, c.bursts, 100.0f, c.looping, 0.5f);
    host.RunFrames(c.frames);
    EXPECT_EQ(p.ParticleCount(), c.alive) << c.name;
}

// A burst is due in the step that reaches its time. Looping for 61 frames, just over 1 s, covers
// bursts at 0, 0.5 and 1.0: 3 times 5 is 15. The repeated burst fires at 0, 0.1 and 0.2 s, and 12
// frames are 0.2 s, so 3 times 2 is 6. A burst at 0.5 s still belongs to a cycle of that length.
INSTANTIATE_TEST_SUITE_P(
    Counts, ParticleBurstTest,
    ::testing::Values(
        BurstCase{"nothing before the first step",
                  {{.time = 0, .minCount = 12, .maxCount = 12}},
                  false,
                  0,
                  0},
        BurstCase{"at zero in the first step",
                  {{.time = 0, .minCount = 12, .maxCount = 12}},
                  false,
                  1,
                  12},
        BurstCase{
            "once without looping", {{.time = 0, .minCount = 12, .maxCount = 12}}, false, 90, 12},
        BurstCase{
            "every cycle when looping", {{.time = 0, .minCount = 5, .maxCount = 5}}, true, 61, 15},
        BurstCase{"later burst waits its time",
                  {{.time = 0.25f, .minCount = 3, .maxCount = 3}},
                  false,
                  14,
                  0},
        BurstCase{"later burst on its frame",
                  {{.time = 0.25f, .minCount = 3, .maxCount = 3}},
                  false,
                  15,
                  3},
        BurstCase{"repeated burst",
                  {{.time = 0, .minCount = 2, .maxCount = 2, .cycles = 3, .interval = 0.1f}},
                  false,
                  12,
                  6},
        BurstCase{
            "burst at the very end", {{.time = 0.5f, .minCount = 4, .maxCount = 4}}, false, 30, 4}),
    [](const auto& info) {
        std::string n = info.param.name;
        // Test names may not contain spaces, so the readable case names are joined with
        // underscores.
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST_F(ParticleSystemTest, RandomBurstCountsStayInTheirRangeAndFollowTheSeed) {
    auto run = [&](uint64_t seed) {
        // Seeding right before the system is built gives both runs the same sequence of random
        // numbers.
        engine::Random::InitState(seed);
        SceneObject& o = e.CreateObject("o");
        ParticleSystem& p = Bursting(o, {{.time = 0, .minCount = 3, .maxCount = 9}}, 10.0f);
        host.RunFrame();
        std::vector<Vec3> velocities;
        // The velocities are copied out before the object is destroyed. Comparing the lists checks
        // the burst's count and its directions together.
        for (const auto& particle : p.Particles()) velocities.push_back(particle.velocity);
        e.Destroy(o);
        return velocities;
    };
    const auto a = run(5), b = run(5);
    EXPECT_EQ(a, b);
    // Checking one run is enough, as the other was found equal. Both limits belong to the range.
    EXPECT_GE(a.size(), 3u);
    EXPECT_LE(a.size(), 9u);
}

TEST_F(ParticleSystemTest, ParticlesDieInTheFrameTheirLifetimeIsReached) {
    ParticleSystem& p =
        Bursting(emitter, {{.time = 0, .minCount = 10, .maxCount = 10}}, 0.5f, false, 0.2f);
    host.RunFrame();  // born, age 0
    EXPECT_EQ(p.ParticleCount(), 10u);
    host.RunFrames(29);
    EXPECT_EQ(p.ParticleCount(), 10u);
    // A system whose cycle has ended still counts as playing while particles from it are alive.
    EXPECT_TRUE(p.IsPlaying());
    EXPECT_FALSE(p.IsEmitting());  // its 0.2 s cycle is over
    host.RunFrame();               // age 0.5
    EXPECT_EQ(p.ParticleCount(), 0u);
    EXPECT_FALSE(p.IsPlaying());
    EXPECT_FALSE(p.IsAlive());
}

TEST_F(ParticleSystemTest, RateEmitsEvenlyUpToTheCap) {
    emitter.SetActive(false);
    ParticleSystem& p = emitter.AddComponent<ParticleSystem>();
    p.main.duration = 0.5f;
    p.main.looping = false;
    p.main.startLifetime = 10.0f;
    // 60 per second is one particle a frame, so 10 frames give 10. The cycle ends after 30 frames,
    // and the remaining 20 of the 50 add nothing.
    p.emission.rateOverTime = 60.0f;
    emitter.SetActive(true);
    host.RunFrames(10);
    EXPECT_EQ(p.ParticleCount(), 10u);
    host.RunFrames(40);
    EXPECT_EQ(p.ParticleCount(), 30u);  // 0.5 s at 60 per second

    SceneObject& capped = e.CreateObject("capped");
    capped.SetActive(false);
    ParticleSystem& q = capped.AddComponent<ParticleSystem>();
    q.main.maxParticles = 7;
    // Ten a frame would make 50 in five frames; the cap of 7 is already reached in the first.
    q.emission.rateOverTime = 600.0f;
    capped.SetActive(true);
    host.RunFrames(5);
    EXPECT_EQ(q.ParticleCount(), 7u);
}

TEST_F(ParticleSystemTest, GravityAndSimulationSpace) {
    SceneObject& local = e.CreateObject("local");
    SceneObject& world = e.CreateObject("world");
    for (SceneObject* o : {&local, &world}) {
        o->SetActive(false);
        ParticleSystem& p = o->AddComponent<ParticleSystem>();
        // No speed and no radius: the particle starts at rest in the emitter's origin, and gravity
        // alone moves it.
        p.main.startSpeed = 0.0f;
        p.main.startLifetime = 10.0f;
        p.main.gravityModifier = 1.0f;
        p.main.simulationSpace =
            o == &world ? engine::SimulationSpace::World : engine::SimulationSpace::Local;
        p.emission.rateOverTime = 0;
        p.shape.radius = 0;
        o->SetActive(true);
        p.Emit(1);
    }
    host.RunFrames(60);
    const auto& lp = local.GetComponent<ParticleSystem>()->Particles()[0];
    EXPECT_LT(lp.position.y, -4.5f);  // about g/2 after a second
    EXPECT_GT(lp.position.y, -5.5f);
    EXPECT_LT(lp.velocity.y, -9.0f);

    // Moving the emitter carries local particles along and leaves world ones behind.
    const float worldX = world.GetComponent<ParticleSystem>()->Particles()[0].position.x;
    local.GetNode().SetPosition({10, 0, 0});
    world.GetNode().SetPosition({10, 0, 0});
    host.RunFrame();
    EXPECT_EQ(world.GetComponent<ParticleSystem>()->Particles()[0].position.x, worldX);
    EXPECT_NEAR(local.GetNode()
                    .TransformPoint(local.GetComponent<ParticleSystem>()->Particles()[0].position)
                    .x,
                10.0f, 1e-4f);
}

TEST_F(ParticleSystemTest, ShapesEmitWhereTheySay) {
    struct ShapeCase {
        engine::ParticleShape shape;
        float maxDistance;
    };
    // The limit is the farthest possible birth point: the radius of 2 for sphere and cone, and for
    // the box of side 2 its corner, the square root of 3 away.
    for (const ShapeCase c : {ShapeCase{engine::ParticleShape::Sphere, 2.0f},
                              ShapeCase{engine::ParticleShape::Cone, 2.0f},
                              ShapeCase{engine::ParticleShape::Box, 1.7321f}}) {
        SceneObject& o = e.CreateObject("o");
        o.SetActive(false);
        ParticleSystem& p = o.AddComponent<ParticleSystem>();
        // Only Emit adds particles here, and no frame is run, so the positions checked are those
        // at birth.
        p.main.playOnCreate = false;
        p.main.startSpeed = 1.0f;
        p.shape.shape = c.shape;
        p.shape.radius = 2.0f;
        p.shape.boxSize = {2, 2, 2};
        p.shape.angle = 30.0f;
        o.SetActive(true);
        p.Emit(200);
        for (const auto& particle : p.Particles()) {
            EXPECT_LE(particle.position.Length(), c.maxDistance + 1e-4f);
            EXPECT_NEAR(particle.velocity.Length(), 1.0f, 1e-4f);
            // The velocity has length 1, so its y is the cosine of the angle to the axis: at least
            // 0.866 for 30 degrees.
            if (c.shape == engine::ParticleShape::Cone) {
                EXPECT_NEAR(particle.position.y, 0.0f, 1e-6f);  // from the base disc
                // Within 30° of the axis.
                EXPECT_GE(particle.velocity.y, std::cos(30.0f * engine::kDeg2Rad) - 1e-4f);
            }
            if (c.shape == engine::ParticleShape::Sphere) {
                EXPECT_GE(Vec3::Dot(particle.velocity, particle.position), 0.0f);  // outwards
            }
        }
        e.Destroy(o);
    }
}

TEST_F(ParticleSystemTest, ColourAndSizeChangeOverLifetime) {
    emitter.SetActive(false);
    ParticleSystem& p = emitter.AddComponent<ParticleSystem>();
    p.main.playOnCreate = false;
    p.main.startLifetime = 1.0f;
    p.main.startSize = 2.0f;
    p.main.startColor = engine::Color::Red();
    p.colorOverLifetime.enabled = true;
    // There are no colour keys, only alpha from 1 to 0, so the red of the start colour comes
    // through unchanged.
    p.colorOverLifetime.color = engine::Gradient({}, {{0, 1}, {1, 0}});
    p.sizeOverLifetime.enabled = true;
    // The curve multiplies the start size: halfway through life it gives 0.5, and 2 becomes 1.
    p.sizeOverLifetime.size = engine::AnimationCurve::Linear(0, 1, 1, 0);
    emitter.SetActive(true);
    // Emit works on a system that is not playing, and the particle still ages in the frames that
    // follow.
    p.Emit(1);
    EXPECT_EQ(p.Particles()[0].color, engine::Color::Red());
    host.RunFrames(30);
    EXPECT_NEAR(p.Particles()[0].color.a, 0.5f, 1e-4f);
    EXPECT_EQ(p.Particles()[0].color.r, 1.0f);
    EXPECT_NEAR(p.Particles()[0].size, 1.0f, 1e-4f);
}

TEST_F(ParticleSystemTest, StopClearAndChildren) {
    SceneObject& child = e.CreateObject("child", &emitter);
    emitter.SetActive(false);
    for (SceneObject* o : {&emitter, &child}) {
        ParticleSystem& p = o->AddComponent<ParticleSystem>();
        // With this off, activating the parent starts neither system; the five frames below
        // confirm it.
        p.main.playOnCreate = false;
        p.main.startLifetime = 10.0f;
        p.emission.rateOverTime = 60.0f;
    }
    emitter.SetActive(true);
    ParticleSystem& parent = *emitter.GetComponent<ParticleSystem>();
    ParticleSystem& kid = *child.GetComponent<ParticleSystem>();
    host.RunFrames(5);
    EXPECT_FALSE(parent.IsPlaying());
    EXPECT_EQ(parent.ParticleCount(), 0u);

    // Play includes the child by default, and both then emit one particle a frame.
    parent.Play();
    EXPECT_TRUE(kid.IsPlaying());
    host.RunFrames(10);
    EXPECT_EQ(parent.ParticleCount(), 10u);
    EXPECT_EQ(kid.ParticleCount(), 10u);
    parent.Stop(false);  // only itself; its particles live on
    host.RunFrames(10);
    // After Stop the system is not playing even though its particles live on, unlike one whose
    // cycle simply ran out. IsAlive tells that particles remain.
    EXPECT_FALSE(parent.IsPlaying());
    EXPECT_TRUE(parent.IsAlive());
    EXPECT_EQ(parent.ParticleCount(), 10u);
    EXPECT_EQ(kid.ParticleCount(), 20u);
    // The first argument takes in the children, the second removes the existing particles at once.
    parent.Stop(true, true);
    EXPECT_EQ(parent.ParticleCount(), 0u);
    EXPECT_EQ(kid.ParticleCount(), 0u);

    parent.Play(false);
    host.RunFrames(3);
    // Clear only empties the system; unlike Stop, it leaves it playing.
    parent.Clear(false);
    EXPECT_EQ(parent.ParticleCount(), 0u);
    EXPECT_TRUE(parent.IsPlaying());
    emitter.SetActive(false);  // deactivating clears and stops
    // Play on creation is off, so coming back does not start it again.
    emitter.SetActive(true);
    EXPECT_FALSE(parent.IsPlaying());
}

TEST_F(ParticleSystemTest, PlaysOnCreationWhenAskedAndCopiesKeepTheirSettings) {
    ParticleSystem& p = Bursting(emitter, {{.time = 0, .minCount = 4, .maxCount = 4}}, 1.0f);
    EXPECT_TRUE(p.IsPlaying());
    // Copied before any frame has run, so both systems still have their burst at 0 to come and
    // each makes its own four particles.
    SceneObject& copy = e.Instantiate(emitter);
    ParticleSystem* q = copy.GetComponent<ParticleSystem>();
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->emission.bursts.size(), 1u);
    EXPECT_TRUE(q->IsPlaying());
    host.RunFrame();
    EXPECT_EQ(q->ParticleCount(), 4u);
    EXPECT_EQ(p.ParticleCount(), 4u);
}

TEST_F(ParticleSystemTest, StartDelayPostponesTheCycle) {
    emitter.SetActive(false);
    ParticleSystem& p = emitter.AddComponent<ParticleSystem>();
    // 0.1 s is six frames. The cycle's time starts after the delay, so the burst at 0 comes in the
    // sixth frame and not in the first.
    p.main.startDelay = 0.1f;
    p.main.looping = false;
    p.emission.rateOverTime = 0;
    p.emission.bursts = {{.time = 0, .minCount = 1, .maxCount = 1}};
    emitter.SetActive(true);
    host.RunFrames(5);
    EXPECT_EQ(p.ParticleCount(), 0u);
    host.RunFrame();
    EXPECT_EQ(p.ParticleCount(), 1u);
}

}  // namespace
