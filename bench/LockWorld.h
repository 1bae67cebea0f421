#pragma once
// A 10-pin lock with its 15-part key in the side view, built from the game's own templates and
// paired as the play flow pairs them: the key's cuts are the convex meshes of the game's teeth
// and each pin casts the rays the game casts. The lock benchmarks run its frames; the physics
// benchmarks cast its pin rays.

#include <benchmark/benchmark.h>

#include <vector>

#include "AllocationCounter.h"
#include "content/kit/Layers.h"
#include "content/lockkey/SideView.h"
#include "content/lockkey/Templates.h"
#include "engine/core/Random.h"
#include "engine/host/headless/HeadlessHost.h"
#include "lockkey/DoorController.h"
#include "lockkey/KeyController.h"
#include "lockkey/KeyLockPairing.h"
#include "lockkey/LockController.h"
#include "lockkey/LockPinController.h"

namespace bench {

struct LockWorld {
    engine::HeadlessHost host;
    engine::Engine& e = host.GetEngine();
    KeyController* key = nullptr;
    LockController* lock = nullptr;
    int allCorrect = 0;
    int incorrect = 0;

    LockWorld() {
        engine::Random::InitState(2024);
        content::DefineLayers(e);
        content::RegisterLockKeyTemplates(e);
        const auto anchors = content::side_view::AddAnchors(e, nullptr, {});
        engine::SceneObject& box = e.Instantiate(*e.LoadTemplate("Boxes/box1"));
        box.GetNode().SetPosition({-6, 0, 0});
        auto& door = *box.GetComponent<DoorController>();
        engine::SceneObject& k = e.Instantiate(*e.LoadTemplate(content::kKeyTemplatePaths[0]));
        k.SetParent(anchors.key, false);
        key = k.GetComponent<KeyController>();
        engine::SceneObject& l = e.Instantiate(*e.LoadTemplate(content::kFixedLockPath));
        l.SetParent(anchors.lock, false);
        lock = l.GetComponent<LockController>();
        // The play flow's answers: the key may open while all pins are correct, the lock shows
        // its correct feedback and takes it back.
        lock->delegateOnCorrectAll += [this] {
            ++allCorrect;
            key->CanOpen(true);
            lock->Correct();
        };
        lock->delegateOnIncorrect += [this](bool) {
            ++incorrect;
            key->CanOpen(false);
            lock->Incorrect();
        };
        PairKeyAndLock(*key, *lock, {.pinCount = 10, .keyPartCount = 15, .door = &door});
        host.RunFrames(3);
    }

    // Drags the key to its correct position and lets the flashes and the correct effect run
    // out: every pin stands on its cut.
    bool SolveAndRest() {
        key->TouchStart({0, 0, 0});
        key->TouchMove({(key->CorrectPositionX() - key->MinMove()) / 0.003f, 0, 0});
        host.RunFrames(120);
        return lock->CorrectPinCount() == 10;
    }

    void Report(benchmark::State& state, uint64_t allocationsBefore) const {
        state.counters["allocs_per_frame"] =
            static_cast<double>(bench::AllocationCount() - allocationsBefore) /
            static_cast<double>(state.iterations());
    }
};

// The origins of every pin's rays, as the pins cast them this frame (straight down, on the
// side key's layer).
inline std::vector<engine::Vec3> PinRayOriginsOf(const LockController& lock) {
    std::vector<engine::Vec3> origins;
    for (ILockPinController* pin : lock.LockPinControllers())
        if (auto* fixed = dynamic_cast<LockPinController*>(pin))
            for (const auto& o : fixed->_mCheckHitObjects)
                if (o) origins.push_back(o->GetNode().Position());
    return origins;
}

}  // namespace bench
