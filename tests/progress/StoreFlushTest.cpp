// Every write of the accessors reaches the disk at once, and a write that changes nothing does
// not flush. Observed through the file-backed store: what a new store loaded from the same folder
// sees is what was flushed.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/storage/Prefs.h"
#include "progress/UserDataHelper.h"
#include "progress/paxlib/UserDataHelper.h"
#include "support/TestStartup.h"

namespace {

// The process id in the name keeps test programs that run at the same time apart. Two tests in one
// process get the same path for the same name, so whatever an earlier one left is removed before
// the folder is made again.
std::filesystem::path FreshFolder(const std::string& name) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("tumblerden-" + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

class StoreFlushTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = FreshFolder("flush");
        {
            // The probe is gone at the end of this block, and the check below reads through
            // another store on the same folder, so the key is found only if Save really wrote it
            // out.
            engine::Prefs probe(folder_);
            probe.SetInt("probe", 1);
            probe.Save();
        }
        // A skip leaves out the test body, but TearDown still runs, then with store_ still null.
        if (!engine::Prefs(folder_).HasKey("probe")) {
            GTEST_SKIP() << "this build's stored settings keep nothing on disk";
        }
        // Clears the probe key away so that the store under test starts empty.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        store_ = std::make_unique<engine::Prefs>(folder_);
        ChangeStartup([&](sdk::StartupDesc& d) { d.host.prefs = store_.get(); });
    }
    void TearDown() override {
        // The startup holds only a raw pointer to the store, so the pointer is taken out before
        // store_ is destroyed.
        ChangeStartup([&](sdk::StartupDesc& d) { d.host.prefs = nullptr; });
        store_.reset();
        std::filesystem::remove_all(folder_);
    }

    // What the next start of the app would read.
    engine::Prefs OnDisk() const { return engine::Prefs(folder_); }

    std::filesystem::path folder_;
    std::unique_ptr<engine::Prefs> store_;
};

}  // namespace

// The cases share one store that is not cleared in between, so a new row needs a key that no
// earlier row writes. HasKey looks at presence alone, not at the value.
TEST_F(StoreFlushTest, EveryWriteIsOnDiskAtOnce) {
    using Lib = PaxLib::UserDataHelper;
    struct Case {
        const char* key;
        std::function<void()> write;
    };
    // The best score row has to pass a score above 0: an absent score counts as 0, and a score
    // that is no raise is not written.
    const std::vector<Case> cases = {
        {"is_clear_2", [] { UserDataHelper::SetIsClear(2); }},
        {"already_play_2", [] { UserDataHelper::AlreadyPlay(2); }},
        {"has_coin", [] { UserDataHelper::AddHasCoin(15); }},
        {"present_box_percentage", [] { UserDataHelper::SetPresentBoxPercentage(30); }},
        {"skin_caps", [] { UserDataHelper::SetSelectedSkinId(kSkinType::Caps, 2); }},
        {"skin_caps2",
         [] { UserDataHelper::SetSkinStatus(kSkinType::Caps, 2, kSkinStatus::Unlock); }},
        {"wsrc_shop_appearance2",
         [] { UserDataHelper::IncrementWatchedSkinReward(kSkinType::Shop_Appearance, 2); }},
        {"already_show_promotion_skin_modal",
         [] { UserDataHelper::SetAlreadyShowPromotionSkinModal(); }},
        {"selected_kc_head_type",
         [] { UserDataHelper::SetSelectedKeyChainHeadType(AppData::kTreasure::Pear); }},
        {"first_launch", [] { Lib::SetIsFirstLaunch(false); }},
        {"last_launch_date_time", [] { Lib::SetLastLaunchDateTime(engine::DateTime::UtcNow()); }},
        {"sound", [] { Lib::SetSound(false); }},
        {"vibe", [] { Lib::SetVibe(false); }},
        {"push", [] { Lib::SetPush(true); }},
        {"already_tutorial", [] { Lib::SetAlreadyTutorial(true); }},
        {"already_review", [] { Lib::SetAlreadyReview(true); }},
        {"already_show_push_dialog", [] { Lib::SetAlreadyShowPushDialog(true); }},
        {"best_score", [] { Lib::SetBestScore(3); }},
        {"udcs", [] { Lib::IncrementCount(PaxLib::UserDataConst::CountType::Share); }},
        {"udc_other", [] { Lib::IncrementCount("udc_other"); }},
    };
    for (const Case& c : cases) {
        c.write();
        EXPECT_TRUE(OnDisk().HasKey(c.key)) << c.key;
    }
}

TEST_F(StoreFlushTest, ABestScoreThatIsNoRaiseIsNotFlushed) {
    PaxLib::UserDataHelper::SetBestScore(10);
    // A change that is only in memory shows whether anything flushed since.
    store_->SetInt("unflushed", 1);
    // Neither 5 nor 10 beats the stored 10. A save in either call would take the waiting key to
    // disk as well.
    PaxLib::UserDataHelper::SetBestScore(5);
    PaxLib::UserDataHelper::SetBestScore(10);
    EXPECT_FALSE(OnDisk().HasKey("unflushed"));
    // 11 beats 10, and the save that follows carries the waiting key along with the score.
    PaxLib::UserDataHelper::SetBestScore(11);
    EXPECT_TRUE(OnDisk().HasKey("unflushed"));
    EXPECT_EQ(OnDisk().GetInt("best_score"), 11);
}

TEST_F(StoreFlushTest, ReadingNeverFlushes) {
    // This change stays in memory, so if one of the reads below saved the store, the key would
    // turn up on disk.
    store_->SetInt("unflushed", 1);
    (void)UserDataHelper::GetHasCoin();
    (void)UserDataHelper::IsClear(1);
    (void)UserDataHelper::SkinStatus(kSkinType::Key, 1);
    (void)PaxLib::UserDataHelper::LastLaunchDateTime();
    (void)PaxLib::UserDataHelper::Sound();
    EXPECT_FALSE(OnDisk().HasKey("unflushed"));
}
