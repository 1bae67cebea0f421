#pragma once
// Lays parsed rich text out in a rectangle: characters placed on lines with kerning, words
// wrapped at the rect's width (at spaces, and between the characters of Japanese and Chinese,
// but never before closing punctuation or small kana nor after an opening bracket), lines
// aligned, and (optionally) the largest font size between a minimum and a maximum at which the
// text fits without breaking a word inside; only at the minimum does a word too long for its
// line break where it must. The result is what a label draws and what its
// queries (characters, lines, links) read.

#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/RichText.h"
#include "engine/math/Color.h"
#include "engine/math/Geometry.h"

namespace engine {

class Font;
struct SpriteSheet;

enum class TextAlignment {
    TopLeft,
    TopCenter,
    TopRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    BottomLeft,
    BottomCenter,
    BottomRight,
};

struct TextLayoutSettings {
    std::shared_ptr<const Font> font;
    std::shared_ptr<const Font> boldFont;  // the regular font when empty
    std::shared_ptr<const SpriteSheet> spriteSheet;
    float fontSize = 36;
    bool autoSize = false;
    float fontSizeMin = 18;
    float fontSizeMax = 72;
    TextAlignment alignment = TextAlignment::TopLeft;
    bool wordWrap = true;
    float lineSpacing = 0;       // extra space between lines, in ems
    float characterSpacing = 0;  // extra space after each character, in ems
};

// One character of the text, tags left out; line breaks are characters too (invisible).
struct TextCharacter {
    char32_t codepoint = 0;
    bool isSprite = false;
    int spriteIndex = -1;
    bool visible = false;  // has a quad to draw (not a space, a line break or a missing sprite)
    bool bold = false;
    int line = 0;
    int link = -1;
    Color color;  // before the label's own colour: the tag colour, or white
    bool tagColor = false;
    float size = 0;  // the font size this character is set in
    Vec2 origin;     // pen position on the baseline, in the rect's space
    float advance = 0;
    Rect quad;  // what is drawn, in the rect's space
    Rect cell;  // origin to origin + advance, descent to ascent: what hit tests use
};

struct TextLine {
    int firstCharacter = 0;
    int characterCount = 0;
    float width = 0;  // up to the end of the last character that is not white space
    float ascent = 0;
    float descent = 0;   // negative
    float baseline = 0;  // y in the rect's space
};

struct TextLink {
    std::string id;
    int firstCharacter = 0;
    int characterCount = 0;
};

struct TextLayout {
    std::vector<TextCharacter> characters;
    std::vector<TextLine> lines;
    std::vector<TextLink> links;
    float fontSize = 0;      // the size used (the auto size, when on)
    float width = 0;         // the widest line
    float height = 0;        // from the first line's ascent to the last line's descent
    bool brokeWord = false;  // a word wider than the line was broken inside
};

// Lays `text` out in `rect`. A width of 0 or less (or wordWrap off) means no wrapping.
TextLayout LayOutText(const RichTextParse& text, const TextLayoutSettings& settings,
                      const Rect& rect);

}  // namespace engine
