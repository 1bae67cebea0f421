/*
 * Turns a text language's code into a font file stem and hangs the loaded faces on the shared
 * default fonts. The regular font's own fallback list is the record of what is installed, so a
 * repeated call finds the face by name and loads nothing.
 */
#include "base/LanguageFonts.h"

#include <memory>

#include "engine/canvas/Font.h"
#include "engine/core/Log.h"

namespace PaxLib {

std::string LanguageFontStem(std::string_view code) {
    // The match is exact and in lower case: "jp" has a face, "JP" gives the empty stem.
    for (const char* cjk : {"jp", "kr", "zh-cn", "zh-tw"})
        if (code == cjk) return "NotoSansCJK-" + std::string(code);
    return "";
}

bool InstallLanguageFonts(std::string_view code, const std::string& directory) {
    const std::string stem = LanguageFontStem(code);
    if (stem.empty()) return true;
    const std::shared_ptr<const engine::Font> regular = engine::Font::Default();
    const std::shared_ptr<const engine::Font> bold = engine::Font::DefaultBold();
    if (!regular) return false;
    for (const auto& fallback : regular->Fallbacks())
        if (fallback->Name() == stem + ".ttf") return true;
    const std::string dir = directory.empty() ? engine::Font::DefaultFontDirectory() : directory;
    std::shared_ptr<const engine::Font> face =
        engine::Font::LoadFromFile(dir + "/" + stem + ".ttf");
    if (!face) {
        engine::LogLine() << "Fonts: no " << stem << ".ttf in " << dir;
        return false;
    }
    std::shared_ptr<const engine::Font> boldFace =
        engine::Font::LoadFromFile(dir + "/" + stem + "-Bold.ttf");
    regular->AddFallback(face);
    // Without a bold file the regular face serves bold text too. If both defaults are one font
    // object, adding here would list a face twice.
    if (bold && bold != regular) bold->AddFallback(boldFace ? boldFace : face);
    return true;
}

}  // namespace PaxLib
