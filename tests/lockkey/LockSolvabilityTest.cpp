// Every lock the game can generate is solvable by construction: for seeded locks over every
// entry of the stage tables (pin counts 1 to 10 with their key lengths), with the lock and key
// templates drawn at random as in play, touch moves that slide the key from its start position
// to its correct position make every pin correct and the lock report all-correct.

#include <gtest/gtest.h>

#include <cmath>

#include "lockkey/LockKeyRig.h"
#include "play/StageCreator.h"
#include "support/FreshStore.h"
#include "support/LogCapture.h"

namespace {

constexpr int kLocks = 2000;
constexpr float kMaxStepPixels = 250;

class LockSolvability : public FreshStore {};

TEST_F(LockSolvability, SeededLocksOverTheStageTablesOpenAtTheirCorrectPosition) {
    LockKeyRig rig;
    LogCapture log;
    const StageCreator stages;
    int pinCountsSeen[11] = {};
    // Outlives every lock: a discarded lock is still present until the end of its frame.
    int allCorrect = 0;
    for (int seed = 0; seed < kLocks; ++seed) {
        engine::Random::InitState(static_cast<uint64_t>(seed) * 7919u + 1u);
        const int stage = 1 + seed % 105;
        const SubStageData sub = stages.Create(stage).GetSubStage(0);
        ++pinCountsSeen[sub.PinCount];
        rig.BuildRandom(sub.PinCount, sub.KeyPartCount);
        rig.lock->delegateOnCorrectAll += [&allCorrect] { ++allCorrect; };
        rig.host.RunFrame();
        ASSERT_LT(rig.CorrectCount(), sub.PinCount) << "seed " << seed;

        // The finger drags right from its start position, as far as the correct position.
        KeyController& key = *rig.key;
        engine::Vec3 finger{100, 1400, 0};
        key.TouchStart(finger);
        const float target =
            finger.x + (key.CorrectPositionX() - key.MinMove()) / KeyController::kMovePerPixel;
        while (std::fabs(target - finger.x) > 1e-3f) {
            const float left = target - finger.x;
            finger.x +=
                std::fabs(left) > kMaxStepPixels ? std::copysign(kMaxStepPixels, left) : left;
            key.TouchMove(finger);
        }
        allCorrect = 0;
        rig.host.RunFrame();

        ASSERT_NEAR(SceneObjectExtensions::GetLocalPositionX(key.Owner()), key.CorrectPositionX(),
                    1e-4)
            << "seed " << seed;
        ASSERT_EQ(rig.CorrectCount(), sub.PinCount)
            << "seed " << seed << ", stage " << stage << ": " << sub.PinCount << " pins, "
            << sub.KeyPartCount << " key parts, " << rig.lock->Owner().Name() << ", "
            << key.Owner().Name();
        ASSERT_EQ(allCorrect, 1) << "seed " << seed;
        rig.Discard();
    }
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    for (int pins = 1; pins <= 10; ++pins) EXPECT_GT(pinCountsSeen[pins], 0) << pins << " pins";
}

}  // namespace
