#include <gtest/gtest.h>

#include <vector>

#include "sdk/Haptics.h"

namespace {

using sdk::HapticPattern;

// The stand-in counts every call over its life but keeps only the latest in order: a long
// session neither grows it nor loses a count.
TEST(RecordingHapticsTest, CountsEveryCallAndKeepsTheLatestInOrder) {
    sdk::RecordingHaptics h;
    for (int i = 0; i < 200; ++i) h.ImpactMedium();
    h.Selection();
    h.NotificationError();
    EXPECT_EQ(h.Count(HapticPattern::ImpactMedium), 200u);
    EXPECT_EQ(h.Count(HapticPattern::Selection), 1u);
    EXPECT_EQ(h.Count(HapticPattern::ImpactLight), 0u);
    ASSERT_EQ(h.calls.size(), sdk::RecordingHaptics::kKept);
    EXPECT_EQ(h.calls[h.calls.size() - 3], HapticPattern::ImpactMedium);
    EXPECT_EQ(h.calls[h.calls.size() - 2], HapticPattern::Selection);
    EXPECT_EQ(h.calls.back(), HapticPattern::NotificationError);
}

}  // namespace
