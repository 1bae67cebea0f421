#include "ui/VibeHelper.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "progress/paxlib/UserDataHelper.h"
#include "sdk/Haptics.h"
#include "support/FreshStore.h"
#include "support/TestStartup.h"

namespace {

using sdk::HapticPattern;

class VibeHelperTest : public FreshStore {
protected:
    std::shared_ptr<sdk::RecordingHaptics> haptics = std::make_shared<sdk::RecordingHaptics>();
    void SetUp() override {
        FreshStore::SetUp();
        ChangeStartup([&](sdk::StartupDesc& d) { d.services.haptics = haptics; });
    }
    void TearDown() override {
        ChangeStartup([&](sdk::StartupDesc& d) { d.services.haptics = nullptr; });
        FreshStore::TearDown();
    }
    static void All() {
        PaxLib::VibeHelper::Light();
        PaxLib::VibeHelper::Midium();
        PaxLib::VibeHelper::Success();
        PaxLib::VibeHelper::Warning();
        PaxLib::VibeHelper::Error();
        PaxLib::VibeHelper::Selection();
    }
};

TEST_F(VibeHelperTest, EachOperationAsksForItsPatternWhileVibrationIsOn) {
    All();  // an absent setting counts as on
    EXPECT_EQ(haptics->calls,
              (std::vector<HapticPattern>{
                  HapticPattern::ImpactLight, HapticPattern::ImpactMedium,
                  HapticPattern::NotificationSuccess, HapticPattern::NotificationWarning,
                  HapticPattern::NotificationError, HapticPattern::Selection}));
}

TEST_F(VibeHelperTest, NothingReachesThePlugInWhileVibrationIsOff) {
    PaxLib::UserDataHelper::SetVibe(false);
    All();
    EXPECT_TRUE(haptics->calls.empty());
    PaxLib::UserDataHelper::SetVibe(true);  // read at every call
    PaxLib::VibeHelper::Error();
    EXPECT_EQ(haptics->calls, std::vector<HapticPattern>{HapticPattern::NotificationError});
}

}  // namespace
