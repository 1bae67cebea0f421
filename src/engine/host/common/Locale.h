#pragma once
// The system language as the engine reports it (a lower-case language tag: an ISO 639-1 code,
// with the region or script when the locale names one, such as "en", "zh-tw" or "zh-hant"),
// read from a locale name as the desktop ("zh_TW.UTF-8") or a browser ("zh-TW") gives it. The
// region matters: Chinese in Taiwan, Hong Kong and Macau is written in traditional characters.

#include <string>
#include <string_view>

namespace engine {

// "en" when the name has no language ("C", "POSIX", empty or malformed). The encoding and
// modifier ("de_DE.UTF-8@euro") are dropped, and so is anything after a malformed part.
std::string LanguageFromLocale(std::string_view locale);

// The system language from the locale environment (LC_ALL, LC_MESSAGES, LANG, the first one
// set), as the C library looks it up; "en" when none is set.
std::string LanguageFromEnvironment();

}  // namespace engine
