// prefs.json as it may be found on disk: loaded, read through every accessor of the player's
// progress (clamped numbers, flags, the packed date-time, the trap measurements), saved and
// loaded again, which must give back the same store with nothing lost.

#include <cstdint>
#include <fstream>

#include "FuzzSupport.h"
#include "ads/TrapManager.h"
#include "engine/storage/Prefs.h"
#include "progress/UserDataHelper.h"
#include "progress/paxlib/UserDataHelper.h"

namespace {

// A digest of everything the game reads from the store.
std::string ReadEverything() {
    std::string seen;
    const auto add = [&seen](int64_t value) { seen += std::to_string(value) + ","; };
    for (int stage = 1; stage <= 3; ++stage) {
        add(UserDataHelper::IsClear(stage));
        add(UserDataHelper::IsFirstPlay(stage));
    }
    const int coins = UserDataHelper::GetHasCoin();
    fuzz::Check(coins >= 0, "coins never negative");
    add(coins);
    const int gauge = UserDataHelper::GetPresentBoxPercentage();
    fuzz::Check(gauge >= 0 && gauge <= 100, "gauge within 0..100");
    add(gauge);
    for (int type = 0; type < 6; ++type) {
        const auto skinType = static_cast<kSkinType>(type);
        const int id = UserDataHelper::SelectedSkinId(skinType);
        fuzz::Check(id >= 1, "skin id from 1");
        add(id);
        add(static_cast<int>(UserDataHelper::SkinStatus(skinType, 1)));
        const int watched = UserDataHelper::GetWatchedSkinRewardCount(skinType, 1);
        fuzz::Check(watched >= 0, "video count never negative");
        add(watched);
    }
    add(UserDataHelper::AlreadyShowPromotionSkinModal());
    add(PaxLib::UserDataHelper::IsFirstLaunch());
    add(PaxLib::UserDataHelper::Sound());
    add(PaxLib::UserDataHelper::Vibe());
    if (const auto last = PaxLib::UserDataHelper::LastLaunchDateTime()) add(last->ToBinary());
    for (const int64_t stay :
         PaxLib::TrapManager::GetMeasurements(PaxLib::TrapManager::Location::Result)) {
        fuzz::Check(stay >= 0, "stays never negative");
        add(stay);
    }
    return seen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path dir = fuzz::DataDir() / "prefs";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        std::ofstream out(dir / "prefs.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::string first;
    {
        engine::Prefs prefs(dir);
        fuzz::UseStore(&prefs);
        first = ReadEverything();
        // The accessors' own writes, as the game makes them.
        UserDataHelper::AddHasCoin(15);
        UserDataHelper::AddHasCoin(-4);
        PaxLib::UserDataHelper::IncrementCount("udcgp");
        fuzz::Check(prefs.Save(), "a loaded store saves");
        first = ReadEverything();
        fuzz::UseStore(nullptr);
    }
    engine::Prefs again(dir);
    fuzz::Check(again.Outcome() == engine::Prefs::LoadOutcome::Loaded, "a saved store loads whole");
    fuzz::UseStore(&again);
    fuzz::Check(ReadEverything() == first, "a saved store reads back the same");
    fuzz::UseStore(nullptr);
    return 0;
}
