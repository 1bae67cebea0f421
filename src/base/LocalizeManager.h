#pragma once
// Maps the device language to the short code of a text resource, looks display texts up by key
// in that resource, and tells whether the device is set to a language other than Japanese (which
// picks the foreign set of the server's status values).
//
// Text resource "Text/" + code: one entry per line, fields split at tabs, the first field the
// key, the second the text, in which the two characters backslash and n stand for a line break.
// The resource is read again at every lookup; nothing is cached.

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace PaxLib {

// The device languages the code table knows, as the platform names them.
enum class SystemLanguage {
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Unknown,
};

class LocalizeManager : public engine::Component {
public:
    // The live instance: found among the scene's components at first use, or created on a new
    // object named "LocalizeManager" that survives scene loads. Nothing once the instance has
    // been destroyed while its engine runs on (the engine is shutting down).
    static LocalizeManager* Instance();

    // The device language's code from COUTRY_CODES ("US" for a language not in it), upper case
    // when `upper`, else lower case ("zh-cn").
    static std::string GetLaungageCode(bool upper);
    // True unless the device language is Japanese.
    static bool IsForeign();
    // The device language of a language tag as the host reports it: an ISO 639 code, optionally
    // with a region or script ("ja", "zh-TW", "zh_Hans", "pt-BR"), in any case.
    static SystemLanguage LanguageOfTag(std::string_view tag);
    // The device language (engine::Application::SystemLanguage()).
    static SystemLanguage DeviceLanguage();
    // Device language to resource code, 43 entries with the unrecognised language.
    static const std::map<SystemLanguage, std::string>& COUTRY_CODES();

    void Setup(std::string lang) { _mLang = std::move(lang); }
    const std::string& Lang() const { return _mLang; }
    // The text of `key` in "Text/" + the language code, or in "Text/us" when that resource does
    // not exist; `key` itself when no line has it. A line with the key but no text field does
    // not count.
    std::string Text(std::string_view key) const;
    // The lookup of Text() in the text of one resource.
    static std::string FindText(std::string_view resource, std::string_view key);

protected:
    void OnDestroy() override;

private:
    std::string _mLang = "us";
};

// The text of `key` in the live instance's language, or in "Text/us" when there is no live
// instance (a template built outside the game). Unlike Instance(), it creates no instance.
std::string Localized(std::string_view key);

// `text` with every "{0}", "{1}", ... replaced by the argument at that position; a placeholder
// without an argument stays as it is. Texts carry counts and prices this way, so that each
// language places them where its grammar wants them.
std::string FormatText(std::string_view text, std::initializer_list<std::string_view> args);

}  // namespace PaxLib
