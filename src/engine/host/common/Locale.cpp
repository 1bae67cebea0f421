#include "engine/host/common/Locale.h"

#include <cctype>
#include <cstdlib>

namespace engine {
namespace {
char Lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}
bool IsAlpha(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}
bool IsAlnum(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}
}  // namespace

std::string LanguageFromLocale(std::string_view locale) {
    // The encoding and the modifier say nothing about the language.
    locale = locale.substr(0, locale.find_first_of(".@"));
    size_t i = 0;
    std::string tag;
    while (i < locale.size() && IsAlpha(locale[i])) tag += Lower(locale[i++]);
    // ISO 639-1 codes are two letters; "C" and "POSIX" are no language.
    if (tag.size() != 2 || (i < locale.size() && locale[i] != '_' && locale[i] != '-')) return "en";
    // Region and script subtags, each 2 to 8 letters or digits, joined by '-'.
    while (i < locale.size() && (locale[i] == '_' || locale[i] == '-')) {
        size_t end = i + 1;
        while (end < locale.size() && IsAlnum(locale[end])) ++end;
        const size_t length = end - i - 1;
        if (length < 2 || length > 8) break;
        tag += '-';
        for (size_t k = i + 1; k < end; ++k) tag += Lower(locale[k]);
        i = end;
    }
    return tag;
}

std::string LanguageFromEnvironment() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v != nullptr && *v != '\0')
            return LanguageFromLocale(v);
    return "en";
}

}  // namespace engine
