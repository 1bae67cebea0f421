// The settings file with the SDK keys (--config, TUMBLERDEN_CONFIG) and the app configuration
// resource, each read from any text.

#include <cstdint>
#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "base/AppConfigReader.h"
#include "engine/storage/Resources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::DataDir();
    const std::string text(fuzz::Text(data, size));
    static const std::string resource =
        engine::Resources::LoadText("AppConfig").value_or(std::string("{}"));
    PaxLib::AppConfigReader::Parse(resource, text);
    PaxLib::AppConfigReader::Parse(text, std::nullopt);
    return 0;
}
