// The rich-text markup of labels (<sprite index=N>, <b>, <color=...>, links) and HTML colours.

#include <cstdint>

#include "FuzzSupport.h"
#include "engine/canvas/RichText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    engine::ParseRichText(text, true);
    engine::ParseRichText(text, false);
    engine::ParseHtmlColor(text);
    const std::u32string decoded = engine::DecodeUtf8(text);
    fuzz::Check(engine::DecodeUtf8(engine::EncodeUtf8(decoded)) == decoded, "UTF-8 round trip");
    return 0;
}
