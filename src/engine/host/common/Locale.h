#pragma once
// The system language as the engine reports it (a lower-case ISO 639-1 code such as "en"),
// read from a locale name as the desktop ("de_DE.UTF-8") or a browser ("pt-BR") gives it.

#include <string>
#include <string_view>

namespace engine {

// "en" when the name has no language ("C", "POSIX", empty or malformed).
std::string LanguageFromLocale(std::string_view locale);

}  // namespace engine
