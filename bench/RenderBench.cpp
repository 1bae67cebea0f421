// The per-frame collect of the render scene: 300 renderers (meshes, glass and sprites) seen by
// three cameras. Reports the time per frame and the heap allocations per frame, which must be
// zero once the lists have grown to the scene.

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include "engine/host/headless/HeadlessHost.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderScene.h"
#include "engine/render/SpriteRenderer.h"

namespace {

using engine::Vec3;

// Scene shared by both benchmarks, built entirely in the constructor. `host` must stay declared
// before `e`, since members initialise in that order and `e` refers into it.
struct RenderWorld {
    engine::HeadlessHost host;
    engine::Engine& e = host.GetEngine();
    std::vector<std::pair<engine::SceneObject*, Vec3>> movers;  // with their resting place

    RenderWorld() {
        auto box = engine::MeshBuilder::Box({1, 1, 1});
        auto ball = engine::MeshBuilder::Sphere(0.5f, 12, 8);
        auto paint = engine::Material::Create("paint");
        auto glass = engine::Material::Create("glass");
        glass->renderMode = engine::Material::RenderMode::Transparent;
        auto sprite =
            engine::Sprite::FromTexture(engine::Texture::Solid(16, 16, engine::Color::White()), 16);
        // The fixed seed gives the same layout on each run, so timings can be compared.
        uint32_t seed = 12345;
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            // Dropping the low 8 bits leaves 24, which a float holds exactly, so the quotient is
            // at least 0 and below 1.
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        for (int i = 0; i < 300; ++i) {
            engine::SceneObject& o = e.CreateObject("r");
            o.GetNode().SetPosition({next() * 40 - 20, next() * 40 - 20, next() * 60 - 10});
            o.SetLayer(i % 3);
            // Every fifth object is a sprite, 60 in all, leaving 240 meshes.
            if (i % 5 == 4) {
                o.AddComponent<engine::SpriteRenderer>(sprite).sortingOrder = i % 7;
            } else {
                // Glass needs an odd index, so it is always a box: 5 gives a glass box, 7 a
                // painted box and 2 a painted ball. Index 9 would be glass but is already a
                // sprite.
                o.AddComponent<engine::MeshRenderer>(i % 2 ? box : ball,
                                                     i % 4 == 1 ? glass : paint);
            }
            // A third of the objects, 100, can move; the resting place is read after the position
            // is set.
            if (i % 3 == 0) movers.emplace_back(&o, o.GetNode().Position());
        }
        const Vec3 places[] = {{0, 0, -30}, {0, 5, -20}, {10, 0, -25}};
        for (int c = 0; c < 3; ++c) {
            engine::SceneObject& o = e.CreateObject("camera");
            o.GetNode().SetPosition(places[c]);
            auto& cam = o.AddComponent<engine::Camera>();
            cam.depth = static_cast<float>(c);
            // The last camera's mask has only bits 0 and 1 set, leaving out layer 2, which holds
            // 100 of the renderers.
            cam.cullingMask = c == 2 ? 0x3u : 0xFFFFFFFFu;
            if (c == 1) {
                cam.orthographic = true;
                cam.orthographicSize = 12;
            }
        }
    }
};

void Collect(benchmark::State& state, bool moving) {
    RenderWorld world;
    auto& scene = world.e.GetService<engine::RenderScene>();
    // This first collect grows the lists before the allocation count is read, keeping that growth
    // out of the result.
    scene.Collect();
    float t = 0;
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        if (moving) {
            t += 0.05f;
            const float bob = 2 * std::sin(t);
            // The offset is added to the resting place, not the current position, so objects stay
            // within 2 units of it however many iterations run. These moves are part of the
            // measured time.
            for (auto& [o, rest] : world.movers) o->GetNode().SetPosition(rest + Vec3{0, bob, 0});
        }
        scene.Collect();
        benchmark::DoNotOptimize(scene.Views().data());
    }
    // Read before the counters are filled in, as adding those can allocate too.
    const uint64_t allocations = bench::AllocationCount() - before;
    size_t drawn = 0;
    // Sums the last collect over all views, so a renderer seen by two cameras counts twice.
    for (const auto& v : scene.Views()) drawn += v.items.size();
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["draws"] = static_cast<double>(drawn);
}

void BM_RenderCollect300x3(benchmark::State& state) {
    Collect(state, false);
}
void BM_RenderCollect300x3Moving(benchmark::State& state) {
    Collect(state, true);
}
BENCHMARK(BM_RenderCollect300x3);
BENCHMARK(BM_RenderCollect300x3Moving);

}  // namespace
