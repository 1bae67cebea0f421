// The HTTP "Date" header of the status download.

#include <cstdint>

#include "FuzzSupport.h"
#include "engine/net/HttpDate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (const auto date = engine::ParseHttpDate(fuzz::Text(data, size))) {
        date->ToLocalTime();
        date->ToBinary();
    }
    return 0;
}
