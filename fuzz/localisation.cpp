// The localisation texts ("Text/<code>") looked up by key, and the locale names the hosts read
// the system language from.

#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "base/LocalizeManager.h"
#include "engine/host/common/Locale.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    for (const char* key : {"", "title", "next", "\t"})
        PaxLib::LocalizeManager::FindText(text, key);
    // The first line as a key: a key that is present.
    PaxLib::LocalizeManager::FindText(text, text.substr(0, text.find('\t')));
    const std::string tag = engine::LanguageFromLocale(text);
    fuzz::Check(!tag.empty(), "a language");
    PaxLib::LocalizeManager::LanguageOfTag(tag);
    PaxLib::LocalizeManager::LanguageOfTag(text);
    return 0;
}
