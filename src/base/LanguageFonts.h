#pragma once
// The faces a text language needs beyond the UI's Latin and Cyrillic one: for Japanese, Korean
// and the two Chinese scripts, Noto Sans CJK in that language's regional forms, which the build
// cut to the characters of the language's text file ("NotoSansCJK-<code>.ttf" and its bold,
// "NotoSansCJK-<code>-Bold.ttf", in the font folder). They become fallbacks of the default
// fonts, so every label draws the language's characters from them and the rest from the Latin
// face.

#include <string>
#include <string_view>

namespace PaxLib {

// The file name stem of a text language's CJK face ("NotoSansCJK-jp"), or empty for a
// language the Latin face holds.
std::string LanguageFontStem(std::string_view code);

// Adds the text language's faces from `directory` (the default font folder when empty) as
// fallbacks of the default regular and bold fonts, once per language. False when the language
// needs a face that is not there (a page whose pack did not arrive); true otherwise.
bool InstallLanguageFonts(std::string_view code, const std::string& directory = "");

}  // namespace PaxLib
