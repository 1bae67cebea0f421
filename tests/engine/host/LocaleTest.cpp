/*
 * Checks from one table how a locale string becomes a lower-case, hyphenated language code: a
 * suffix after a dot or at sign is dropped, and input without a usable language gives en.
 */
#include "engine/host/common/Locale.h"

#include <gtest/gtest.h>

namespace {

TEST(Locale, LanguageCodeFromDesktopAndBrowserLocales) {
    struct Case {
        const char* locale;
        const char* language;
    };
    // The x of ja_JP_x is dropped, while zh-Hant-TW keeps all three parts; de1 falls back whole
    // instead of being cut to de.
    const Case cases[] = {
        {"de_DE.UTF-8", "de-de"},
        {"ja_JP", "ja-jp"},
        {"pt-BR", "pt-br"},
        {"EN-us", "en-us"},
        {"fr", "fr"},
        {"zh_TW.UTF-8", "zh-tw"},
        {"zh-TW", "zh-tw"},
        {"zh_HK.Big5@stroke", "zh-hk"},
        {"zh-Hant-TW", "zh-hant-tw"},
        {"zh_CN.GB18030", "zh-cn"},
        {"de_DE@euro", "de-de"},
        {"ja_JP_x", "ja-jp"},
        {"C", "en"},
        {"POSIX", "en"},
        {"", "en"},
        {"C.UTF-8", "en"},
        {"_x", "en"},
        {"de1", "en"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::LanguageFromLocale(c.locale), c.language) << c.locale;
}

}  // namespace
