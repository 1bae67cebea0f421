#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"

namespace {

// A hook may add hooks to its own phase (a service created on first use inside a hook does):
// the running hook must survive the list growing, and the new hooks run in the same pass.
TEST(PhaseHooks, HookThatAddsHooksToItsOwnPhaseKeepsRunning) {
    engine::Engine e;
    std::vector<int> log;
    // Small captures live inside the std::function itself, so they move with the list.
    e.AddPhaseHook(engine::FramePhase::EndOfFrame, [&e, &log](float) {
        if (log.empty())
            for (int i = 0; i < 16; ++i)
                e.AddPhaseHook(engine::FramePhase::EndOfFrame, [&log](float) { log.push_back(1); });
        log.push_back(0);
    });
    e.Tick(1.0 / 60);
    ASSERT_EQ(log.size(), 17u);
    EXPECT_EQ(log[0], 0);
    EXPECT_EQ(log[16], 1);
}

}  // namespace
