// The status document as the server sends it and as the cache file holds it: the document check,
// the cache written and read back, the status values and the trap table lookup.

#include <cmath>
#include <cstdint>
#include <fstream>

#include "FuzzSupport.h"
#include "ads/TrapManager.h"
#include "engine/device/Application.h"
#include "remote/RequestDataManager.h"
#include "remote/StatusDataReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::DataDir();
    const std::string_view text = fuzz::Text(data, size);
    const auto document = RequestDataManager::ReadDocument(text);
    if (document) {
        fuzz::Check(document->is_object() && document->at("status").is_object(), "shape");
        // What the cache holds is read back as the same document.
        const std::string cached = document->dump();
        fuzz::Check(RequestDataManager::ReadDocument(cached).has_value(), "cache reads back");
    }
    // Whatever the cache file holds, every reader copes.
    engine::FileSystem::CreateDirectory(RequestDataManager::GetDirectoryPath());
    {
        std::ofstream out(RequestDataManager::GetFilePath(), std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    for (const char* language : {"ja", "en"}) {
        fuzz::UseLanguage(language);
        const StatusData status = StatusDataReader::ReadStatusData(false);
        status.NeedShowReview(12);
        status.NeedLoadAdNetworkRectangle();
        status.GetRectAdType(true);
        status.GetRectAdType(false);
    }
    for (const float average : {0.0f, 1500.0f, -1.0f, NAN, INFINITY})
        PaxLib::TrapManager::GetDelayMillSecond(average);
    return 0;
}
