#include "base/LocalizeManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/device/Application.h"
#include "engine/host/common/Locale.h"
#include "engine/host/headless/HeadlessHost.h"
#include "engine/storage/Resources.h"
#include "engine/storage/StorageTestSupport.h"
#include "support/TestStartup.h"

namespace {

using PaxLib::LocalizeManager;
using PaxLib::SystemLanguage;

class LocalizeTest : public ::testing::Test {
protected:
    LocalizeTest() : previousLanguage_(engine::Application::SystemLanguage()) {}
    ~LocalizeTest() override {
        ChangeStartup([&](sdk::StartupDesc& d) { d.host.systemLanguage = previousLanguage_; });
        if (previousRoot_)
            ChangeStartup([&](sdk::StartupDesc& d) { d.host.resources = *previousRoot_; });
    }
    // Text resources of the test's own, instead of the game's.
    void UseTexts(std::initializer_list<std::pair<const char*, const char*>> files) {
        previousRoot_ = engine::Resources::Root();
        std::filesystem::create_directories(dir_ / "Text");
        for (const auto& [code, text] : files)
            storage_test::WriteFile(dir_ / "Text" / (std::string(code) + ".txt"), text);
        ChangeStartup([&](sdk::StartupDesc& d) { d.host.resources = dir_.path(); });
    }

    storage_test::TempDir dir_;
    std::string previousLanguage_;
    std::optional<std::filesystem::path> previousRoot_;
    engine::HeadlessHost host;
};

struct CodeCase {
    const char* tag;
    const char* code;
};

class LanguageCodeTest : public LocalizeTest, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(LanguageCodeTest, TheDeviceLanguageGivesItsCode) {
    ChangeStartup([&](sdk::StartupDesc& d) { d.host.systemLanguage = GetParam().tag; });
    EXPECT_EQ(LocalizeManager::GetLaungageCode(false), GetParam().code);
    std::string upper = GetParam().code;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(LocalizeManager::GetLaungageCode(true), upper);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LanguageCodeTest,
    ::testing::Values(CodeCase{"en", "us"}, CodeCase{"ja", "jp"}, CodeCase{"cs", "hk"},
                      CodeCase{"bg", "bj"}, CodeCase{"el", "jr"}, CodeCase{"fo", "fu"},
                      CodeCase{"sr", "sp"}, CodeCase{"eu", "us"}, CodeCase{"zh", "zh-cn"},
                      CodeCase{"zh-TW", "zh-tw"}, CodeCase{"zh_Hant_HK", "zh-tw"},
                      CodeCase{"zh-Hans", "zh-cn"}, CodeCase{"pt-BR", "pt"},
                      CodeCase{"ja-jp", "jp"}, CodeCase{"xx", "us"}, CodeCase{"", "us"}));

TEST_F(LocalizeTest, TheTableHasFortyThreeEntries) {
    EXPECT_EQ(LocalizeManager::COUTRY_CODES().size(), 43u);
}

TEST_F(LocalizeTest, OnlyJapaneseIsNotForeign) {
    for (const char* tag : {"en", "zh", "ko", "fr", "xx"}) {
        ChangeStartup([&](sdk::StartupDesc& d) { d.host.systemLanguage = tag; });
        EXPECT_TRUE(LocalizeManager::IsForeign()) << tag;
    }
    ChangeStartup([&](sdk::StartupDesc& d) { d.host.systemLanguage = "ja"; });
    EXPECT_FALSE(LocalizeManager::IsForeign());
}

TEST_F(LocalizeTest, TextLooksUpTheLanguageThenFallsBackToUs) {
    UseTexts({{"us", "greeting\tHello\nmultiline\tOne\\nTwo\textra field\nbare\n"},
              {"fr", "greeting\tBonjour\r\n"}});
    LocalizeManager* manager = LocalizeManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->Lang(), "us");
    EXPECT_EQ(manager->Text("greeting"), "Hello");
    EXPECT_EQ(manager->Text("multiline"), "One\nTwo");
    EXPECT_EQ(manager->Text("missing"), "missing");
    EXPECT_EQ(manager->Text("bare"), "bare");
    EXPECT_EQ(manager->Text("Greeting"), "Greeting");
    manager->Setup("fr");
    EXPECT_EQ(manager->Text("greeting"), "Bonjour");
    // Czech has the code hk, for which there is no resource.
    ChangeStartup([&](sdk::StartupDesc& d) { d.host.systemLanguage = "cs"; });
    manager->Setup(LocalizeManager::GetLaungageCode(false));
    EXPECT_EQ(manager->Lang(), "hk");
    EXPECT_EQ(manager->Text("greeting"), "Hello");
}

// The game's text files: one per language of the game, each with exactly the keys of "Text/us",
// every count or price placeholder of the English text in place, and no text left empty.
struct TextFile {
    std::map<std::string, std::string> texts;
    std::vector<std::string> duplicates;
};

TextFile ReadTextFile(const std::string& code) {
    TextFile file;
    std::ifstream in(std::string(TD_SOURCE_RESOURCES) + "/Text/" + code + ".txt");
    std::string line;
    while (std::getline(in, line)) {
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        const std::string key = line.substr(0, tab);
        if (!file.texts.emplace(key, line.substr(tab + 1)).second) file.duplicates.push_back(key);
    }
    return file;
}

std::multiset<std::string> Placeholders(const std::string& text) {
    std::multiset<std::string> out;
    for (size_t i = text.find('{'); i != std::string::npos; i = text.find('{', i + 1)) {
        const size_t close = text.find('}', i);
        if (close != std::string::npos) out.insert(text.substr(i, close - i + 1));
    }
    return out;
}

TEST(GameTexts, EveryLanguageHasEveryKeyOfEnglishAndKeepsItsPlaceholders) {
    const TextFile us = ReadTextFile("us");
    ASSERT_GT(us.texts.size(), 40u);
    EXPECT_TRUE(us.duplicates.empty());
    for (const char* code : {"jp", "zh-cn", "zh-tw", "kr", "de", "fr", "es", "pt", "ru"}) {
        SCOPED_TRACE(code);
        const TextFile file = ReadTextFile(code);
        EXPECT_TRUE(file.duplicates.empty()) << file.duplicates.front();
        for (const auto& [key, english] : us.texts) {
            const auto it = file.texts.find(key);
            if (it == file.texts.end()) {
                ADD_FAILURE() << "no " << key;
                continue;
            }
            EXPECT_FALSE(it->second.empty()) << key;
            EXPECT_NE(it->second, key);
            EXPECT_EQ(Placeholders(it->second), Placeholders(english)) << key;
        }
        for (const auto& entry : file.texts)
            EXPECT_EQ(us.texts.count(entry.first), 1u) << "not in English: " << entry.first;
    }
}

TEST_F(LocalizeTest, TheGameReadsEachLanguagesOwnFile) {
    LocalizeManager* manager = LocalizeManager::Instance();
    ASSERT_NE(manager, nullptr);
    manager->Setup("us");
    EXPECT_EQ(manager->Text("title_tap_to_start"), "TAP TO START");
    EXPECT_EQ(PaxLib::Localized("title_tap_to_start"), "TAP TO START");
    manager->Setup("jp");
    EXPECT_EQ(manager->Text("title_tap_to_start"), "タップしてスタート");
    EXPECT_EQ(PaxLib::Localized("title_tap_to_start"), "タップしてスタート");
    manager->Setup("zh-tw");
    EXPECT_EQ(PaxLib::Localized("hud_treasure_box"), "寶箱");
    // Czech has no file of its own: English.
    manager->Setup("hk");
    EXPECT_EQ(PaxLib::Localized("break"), "BREAK");
}

TEST(FormatText, PlacesEachArgumentAtItsNumberAndLeavesTheRest) {
    struct Case {
        const char* text;
        std::initializer_list<std::string_view> args;
        const char* expected;
    };
    const Case cases[] = {
        {"LEVEL {0}", {"12"}, "LEVEL 12"},           {"第 {0} 关", {"3"}, "第 3 关"},
        {"{1} / {0}", {"a", "b"}, "b / a"},          {"+{0} KEYS {0}", {"3"}, "+3 KEYS 3"},
        {"{1} missing", {"a"}, "{1} missing"},       {"{x} {} {", {"a"}, "{x} {} {"},
        {"no placeholder", {"a"}, "no placeholder"},
    };
    for (const Case& c : cases) EXPECT_EQ(PaxLib::FormatText(c.text, c.args), c.expected);
}

TEST_F(LocalizeTest, OneInstanceThatSurvivesSceneLoadsAndNoneAfterItIsDestroyed) {
    LocalizeManager* first = LocalizeManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(LocalizeManager::Instance(), first);
    EXPECT_TRUE(first->Owner().SurvivesSceneLoad());
    host.GetEngine().Destroy(first->Owner());
    host.RunFrame();
    EXPECT_EQ(LocalizeManager::Instance(), nullptr);
    // Another engine run is another application.
    engine::HeadlessHost next;
    EXPECT_NE(LocalizeManager::Instance(), nullptr);
}

// What the game makes of a desktop or browser locale: traditional Chinese where the region says
// so.
TEST(Locale, ChineseRegionsPickTheirScript) {
    struct Case {
        const char* locale;
        PaxLib::SystemLanguage language;
    };
    using L = PaxLib::SystemLanguage;
    const Case cases[] = {
        {"zh_TW.UTF-8", L::ChineseTraditional},
        {"zh-TW", L::ChineseTraditional},
        {"zh_HK", L::ChineseTraditional},
        {"zh-Hant", L::ChineseTraditional},
        {"zh_CN.UTF-8", L::ChineseSimplified},
        {"zh-Hans-CN", L::ChineseSimplified},
        {"zh", L::Chinese},
        {"ja_JP.UTF-8", L::Japanese},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PaxLib::LocalizeManager::LanguageOfTag(engine::LanguageFromLocale(c.locale)),
                  c.language)
            << c.locale;
    }
}

}  // namespace
