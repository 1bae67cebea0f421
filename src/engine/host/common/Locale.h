#pragma once
// The system language as the engine reports it (a lower-case ISO 639-1 code such as "en"),
// read from a locale name as the desktop ("de_DE.UTF-8") or a browser ("pt-BR") gives it.

#include <string>
#include <string_view>

namespace engine {

// "en" when the name has no language ("C", "POSIX", empty or malformed).
std::string LanguageFromLocale(std::string_view locale);

// The system language from the locale environment (LC_ALL, LC_MESSAGES, LANG, the first one
// set), as the C library looks it up; "en" when none is set.
std::string LanguageFromEnvironment();

}  // namespace engine
