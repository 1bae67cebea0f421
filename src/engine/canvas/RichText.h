#pragma once
// The rich-text markup of labels, parsed into runs of equally styled text, inline sprites and
// line breaks. Tags:
//
//   <sprite index=N>  <sprite=N>  <sprite name="x">   an inline sprite of the label's sheet
//   <color=#RRGGBB> <color=#RRGGBBAA> <color=#RGB> <color=#RGBA> <color=red> ... </color>
//   <b> ... </b>                                      the bold face
//   <size=N> <size=N%> ... </size>                    font size in units, or of the label's
//   <link="id"> ... </link>   <link=id>               a link that FindIntersectingLink reports
//   <br>                                              a line break, as is a "\n" character
//
// Colour and size tags nest (a closing tag returns to the enclosing value). A tag that is not
// one of these, or is malformed, is shown as the text it is.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

struct TextRun {
    enum class Kind { Text, Sprite, LineBreak };
    Kind kind = Kind::Text;
    std::u32string text;     // Text runs
    int spriteIndex = -1;    // Sprite runs (-1 with a name: looked up in the sheet)
    std::string spriteName;  // Sprite runs given by name
    std::optional<Color> color;
    bool bold = false;
    float size = 0;       // absolute size, 0 when none is set
    float sizeScale = 1;  // relative size (from a percentage)
    int link = -1;        // index into the links of the parse

    // Whether two runs share every style and can be merged.
    bool SameStyle(const TextRun& o) const {
        return color == o.color && bold == o.bold && size == o.size && sizeScale == o.sizeScale &&
               link == o.link;
    }
};

struct RichTextParse {
    std::vector<TextRun> runs;
    std::vector<std::string> linkIds;
};

// With `richText` false every character is shown as it is (line breaks still break).
RichTextParse ParseRichText(std::string_view text, bool richText = true);

// UTF-8 to code points; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);

// An HTML colour ("#" and 3, 4, 6 or 8 hex digits) or one of a few colour names.
std::optional<Color> ParseHtmlColor(std::string_view text);

}  // namespace engine
