#include "engine/host/common/Locale.h"

#include <gtest/gtest.h>

namespace {

TEST(Locale, LanguageCodeFromDesktopAndBrowserLocales) {
    struct Case {
        const char* locale;
        const char* language;
    };
    const Case cases[] = {
        {"de_DE.UTF-8", "de"}, {"ja_JP", "ja"}, {"pt-BR", "pt"}, {"EN-us", "en"},   {"fr", "fr"},
        {"C", "en"},           {"POSIX", "en"}, {"", "en"},      {"C.UTF-8", "en"}, {"_x", "en"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::LanguageFromLocale(c.locale), c.language) << c.locale;
}

}  // namespace
