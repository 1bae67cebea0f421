/*
 * Works out the device's language and looks up texts in tab-separated resources. The device tag
 * goes through LanguageOfTag() to a SystemLanguage, which COUTRY_CODES() turns into a code. Text()
 * loads the file named by _mLang and FindText() scans it, with the key itself as the last resort;
 * Localized() gives the same answer to callers that must not create the manager. Instance(),
 * OnDestroy() and Localized() share one handle to the live manager.
 */
#include "base/LocalizeManager.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/device/Application.h"
#include "engine/storage/Resources.h"

namespace PaxLib {
namespace {

// Whether the instance of this engine has been destroyed. Kept per engine, so that a process
// that runs one engine after another (the tests) is not taken for one that is quitting.
struct LocalizeShutdown : engine::Service {
    explicit LocalizeShutdown(engine::Engine&) {}
    bool _mApplicationIsQuitting = false;
};

engine::Handle<LocalizeManager>& InstanceSlot() {
    static engine::Handle<LocalizeManager> instance;
    return instance;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

const std::map<SystemLanguage, std::string>& LocalizeManager::COUTRY_CODES() {
    using L = SystemLanguage;
    // The Unknown entry must stay: GetLaungageCode() falls back on it through at(), which throws
    // when the key is missing.
    static const std::map<SystemLanguage, std::string> codes = {
        {L::Afrikaans, "ZA"},
        {L::Arabic, "SA"},
        {L::Basque, "US"},
        {L::Belarusian, "BY"},
        {L::Bulgarian, "BJ"},
        {L::Catalan, "ES"},
        {L::Chinese, "ZH-CN"},
        {L::Czech, "HK"},
        {L::Danish, "DK"},
        {L::Dutch, "BE"},
        {L::English, "US"},
        {L::Estonian, "EE"},
        {L::Faroese, "FU"},
        {L::Finnish, "FI"},
        {L::French, "FR"},
        {L::German, "DE"},
        {L::Greek, "JR"},
        {L::Hebrew, "IL"},
        {L::Hungarian, "HU"},
        {L::Icelandic, "IS"},
        {L::Indonesian, "ID"},
        {L::Italian, "IT"},
        {L::Japanese, "JP"},
        {L::Korean, "KR"},
        {L::Latvian, "LV"},
        {L::Lithuanian, "LT"},
        {L::Norwegian, "NO"},
        {L::Polish, "PL"},
        {L::Portuguese, "PT"},
        {L::Romanian, "RO"},
        {L::Russian, "RU"},
        {L::SerboCroatian, "SP"},
        {L::Slovak, "SK"},
        {L::Slovenian, "SI"},
        {L::Spanish, "ES"},
        {L::Swedish, "SE"},
        {L::Thai, "TH"},
        {L::Turkish, "TR"},
        {L::Ukrainian, "UA"},
        {L::Vietnamese, "VN"},
        {L::ChineseSimplified, "ZH-CN"},
        {L::ChineseTraditional, "ZH-TW"},
        {L::Unknown, "US"},
    };
    return codes;
}

// Case and separator are evened out first: "zh_Hant_TW" becomes "zh-hant-tw", splits into "zh" and
// "hant-tw" and gives ChineseTraditional. Outside Chinese the part after the dash is ignored, so
// "en-GB" is English. An empty or unlisted tag gives Unknown.
SystemLanguage LocalizeManager::LanguageOfTag(std::string_view tag) {
    using L = SystemLanguage;
    std::string t = Lower(tag);
    std::replace(t.begin(), t.end(), '_', '-');
    const size_t dash = t.find('-');
    const std::string language = t.substr(0, dash);
    // Without the test, npos + 1 would wrap to 0 and a plain "zh" would become its own rest.
    const std::string rest = dash == std::string::npos ? "" : t.substr(dash + 1);
    if (language == "zh") {
        // Traditional characters are written in Taiwan, Hong Kong and Macau.
        if (rest.rfind("hant", 0) == 0 || rest == "tw" || rest == "hk" || rest == "mo")
            return L::ChineseTraditional;
        // Scripts are matched as prefixes because a region may follow, as in "hans-cn"; regions
        // have to match whole.
        if (rest.rfind("hans", 0) == 0 || rest == "cn" || rest == "sg") return L::ChineseSimplified;
        // A bare "zh" or another region ends here; the code table gives it the same "ZH-CN" as the
        // simplified script.
        return L::Chinese;
    }
    // Older codes sit beside their successors, "iw" with "he" and "in" with "id", because a device
    // may report either.
    static const std::map<std::string, SystemLanguage, std::less<>> byCode = {
        {"af", L::Afrikaans},     {"ar", L::Arabic},        {"eu", L::Basque},
        {"be", L::Belarusian},    {"bg", L::Bulgarian},     {"ca", L::Catalan},
        {"cs", L::Czech},         {"da", L::Danish},        {"nl", L::Dutch},
        {"en", L::English},       {"et", L::Estonian},      {"fo", L::Faroese},
        {"fi", L::Finnish},       {"fr", L::French},        {"de", L::German},
        {"el", L::Greek},         {"he", L::Hebrew},        {"iw", L::Hebrew},
        {"hu", L::Hungarian},     {"is", L::Icelandic},     {"id", L::Indonesian},
        {"in", L::Indonesian},    {"it", L::Italian},       {"ja", L::Japanese},
        {"ko", L::Korean},        {"lv", L::Latvian},       {"lt", L::Lithuanian},
        {"no", L::Norwegian},     {"nb", L::Norwegian},     {"nn", L::Norwegian},
        {"pl", L::Polish},        {"pt", L::Portuguese},    {"ro", L::Romanian},
        {"ru", L::Russian},       {"sh", L::SerboCroatian}, {"sr", L::SerboCroatian},
        {"hr", L::SerboCroatian}, {"bs", L::SerboCroatian}, {"sk", L::Slovak},
        {"sl", L::Slovenian},     {"es", L::Spanish},       {"sv", L::Swedish},
        {"th", L::Thai},          {"tr", L::Turkish},       {"uk", L::Ukrainian},
        {"vi", L::Vietnamese},
    };
    const auto it = byCode.find(language);
    return it == byCode.end() ? L::Unknown : it->second;
}

SystemLanguage LocalizeManager::DeviceLanguage() {
    return LanguageOfTag(engine::Application::SystemLanguage());
}

std::string LocalizeManager::GetLaungageCode(bool upper) {
    const auto& codes = COUTRY_CODES();
    const auto it = codes.find(DeviceLanguage());
    const std::string& code = it == codes.end() ? codes.at(SystemLanguage::Unknown) : it->second;
    return upper ? Upper(code) : Lower(code);
}

bool LocalizeManager::IsForeign() {
    // A tag that is not recognised gives Unknown and so counts as foreign.
    return DeviceLanguage() != SystemLanguage::Japanese;
}

// Tries the remembered manager, then one already in the scene, then creates one. Callers must
// expect null: after the remembered manager is destroyed, this engine gets no new one, which keeps
// a late call during shutdown from creating an object again.
LocalizeManager* LocalizeManager::Instance() {
    if (LocalizeManager* live = InstanceSlot().Get()) return live;
    engine::Engine& e = engine::Engine::Current();
    if (e.GetService<LocalizeShutdown>()._mApplicationIsQuitting) return nullptr;
    LocalizeManager* found = e.FindObjectOfType<LocalizeManager>();
    if (found == nullptr) {
        engine::SceneObject& o = e.CreateObject("LocalizeManager");
        found = &o.AddComponent<LocalizeManager>();
    }
    InstanceSlot() = found;
    // The mark goes on the topmost ancestor, so that the manager is not left hanging below a
    // parent that a scene change removes.
    engine::SceneObject* root = &found->Owner();
    while (root->Parent() != nullptr) root = root->Parent();
    root->DontDestroyOnLoad();
    return found;
}

void LocalizeManager::OnDestroy() {
    // Destroying a duplicate changes nothing; only the loss of the remembered manager counts as
    // quitting.
    if (InstanceSlot().Get() == this) {
        GetEngine().GetService<LocalizeShutdown>()._mApplicationIsQuitting = true;
        InstanceSlot().Reset();
    }
}

std::string LocalizeManager::Text(std::string_view key) const {
    // The fallback is per file, not per key: a key absent from an existing language file is not
    // sought in "Text/us" but returned as it is.
    std::optional<std::string> text = engine::Resources::LoadText("Text/" + _mLang);
    if (!text) text = engine::Resources::LoadText("Text/us");
    if (!text) return std::string(key);
    return FindText(*text, key);
}

// A line holds the key, a tab and the text; whatever follows a second tab is left out. The first
// line with the key wins, and lines without a tab are passed over.
std::string LocalizeManager::FindText(std::string_view resource, std::string_view key) {
    std::string_view rest = resource;
    while (!rest.empty()) {
        // The last line may lack a newline; find() then gives npos and the minimum makes it the
        // remaining length.
        const size_t end = std::min(rest.find('\n'), rest.size());
        std::string_view line = rest.substr(0, end);
        // Bounded again, since removing more than the view holds is undefined: for a final "ab"
        // end is 2, end + 1 is 3, and 2 are removed.
        rest.remove_prefix(std::min(end + 1, rest.size()));
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const size_t tab = line.find('\t');
        if (tab == std::string_view::npos || line.substr(0, tab) != key) continue;
        std::string_view field = line.substr(tab + 1);
        field = field.substr(0, field.find('\t'));
        std::string out;
        out.reserve(field.size());
        for (size_t i = 0; i < field.size(); ++i) {
            // A backslash followed by n is the one escape. Before another character, or at the end
            // of the field, the backslash is kept.
            if (field[i] == '\\' && i + 1 < field.size() && field[i + 1] == 'n') {
                out += '\n';
                ++i;
            } else {
                out += field[i];
            }
        }
        return out;
    }
    return std::string(key);
}

std::string Localized(std::string_view key) {
    LocalizeManager* live = InstanceSlot().Get();
    // Searches but never creates, and copes with there being no engine at all; the US texts answer
    // then.
    if (live == nullptr)
        if (engine::Engine* e = engine::Engine::CurrentOrNull())
            live = e->FindObjectOfType<LocalizeManager>();
    if (live != nullptr) return live->Text(key);
    const std::optional<std::string> us = engine::Resources::LoadText("Text/us");
    return us ? LocalizeManager::FindText(*us, key) : std::string(key);
}

std::string FormatText(std::string_view text, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') {
            const size_t close = text.find('}', i + 1);
            // Admits one or two characters between the braces: for "{0}" close - i is 2, for
            // "{12}" it is 3. "{}" and "{100}" fail and are copied as they stand.
            if (close != std::string_view::npos && close > i + 1 && close - i <= 3) {
                size_t n = 0;
                bool digits = true;
                for (size_t k = i + 1; k < close; ++k) {
                    if (text[k] < '0' || text[k] > '9')
                        digits = false;
                    else
                        n = n * 10 + static_cast<size_t>(text[k] - '0');
                }
                // An index without an argument, such as "{5}" with two arguments, stays in the
                // text. Inserted arguments are not scanned again, so braces inside them are
                // harmless.
                if (digits && n < args.size()) {
                    out += *(args.begin() + n);
                    // The loop's own increment then steps past the closing brace.
                    i = close;
                    continue;
                }
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace PaxLib
