#include "engine/host/common/Locale.h"

#include <cctype>
#include <cstdlib>

namespace engine {

std::string LanguageFromLocale(std::string_view locale) {
    std::string code;
    for (char c : locale) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // ISO 639-1 codes are two letters; "C" and "POSIX" are no language.
    if (code.size() != 2) return "en";
    return code;
}

std::string LanguageFromEnvironment() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v != nullptr && *v != '\0')
            return LanguageFromLocale(v);
    return "en";
}

}  // namespace engine
