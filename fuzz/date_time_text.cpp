// The packed date-time text stored under "last_launch_date_time": any text, read as the start-up
// reads it, and every value that reads written back and read again unchanged.

#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/storage/Prefs.h"
#include "progress/paxlib/LibSaveKeys.h"
#include "progress/paxlib/UserDataHelper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::DataDir();
    engine::Prefs& memory = engine::Prefs::Global();
    memory.SetString(PaxLib::LibSaveKeys::LastLaunchDateTime, std::string(fuzz::Text(data, size)));
    if (const auto read = PaxLib::UserDataHelper::LastLaunchDateTime()) {
        PaxLib::UserDataHelper::SetLastLaunchDateTime(*read);
        const auto again = PaxLib::UserDataHelper::LastLaunchDateTime();
        fuzz::Check(again.has_value(), "a written date-time reads");
        fuzz::Check(again->ToBinary() == read->ToBinary(), "a written date-time reads the same");
    }
    return 0;
}
