#include "engine/canvas/TextLayout.h"

#include <algorithm>
#include <string_view>

#include "engine/canvas/Font.h"
#include "engine/canvas/SpriteSheet.h"

namespace engine {
namespace {

struct Item {
    TextCharacter ch;
    const Font* font = nullptr;
    bool space = false;
    bool lineBreak = false;
    float ascent = 0;
    float descent = 0;
    float lineHeight = 0;
};

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000 || c == 0x00A0;
}

// Japanese and Chinese are written without spaces: a line may break between any two of their
// characters (ideographs, kana, full-width forms and CJK punctuation).
bool BreaksBetweenCharacters(char32_t c) {
    return (c >= 0x2E80 && c <= 0x2FDF) ||  // radicals
           (c >= 0x3000 && c <= 0x30FF) ||  // CJK punctuation, hiragana, katakana
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
           (c >= 0xFF00 && c <= 0xFF60) ||  // full-width forms
           (c >= 0x31F0 && c <= 0x31FF);    // small katakana
}

// Characters that never begin a line: closing brackets and punctuation, small kana, the
// prolonged sound mark and iteration marks (the line-start rule of Japanese and Chinese).
bool NeverStartsLine(char32_t c) {
    static constexpr std::u32string_view kClosing =
        U"、。，．・：；？！ー〜～…‥）」』】〕〉》〙〗］｝｠〟’”々ゝゞヽヾ,.!?:;)]}"
        U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ";
    return kClosing.find(c) != std::u32string_view::npos || (c >= 0x31F0 && c <= 0x31FF);
}

// Characters that never end a line: opening brackets.
bool NeverEndsLine(char32_t c) {
    static constexpr std::u32string_view kOpening = U"（「『【〔〈《〘〖［｛｟〝‘“([{";
    return kOpening.find(c) != std::u32string_view::npos;
}

// Whether a line may break between two neighbouring characters that are not spaces.
bool MayBreakBetween(char32_t before, char32_t after) {
    if (!BreaksBetweenCharacters(before) && !BreaksBetweenCharacters(after)) return false;
    return !NeverStartsLine(after) && !NeverEndsLine(before);
}

std::vector<Item> BuildItems(const RichTextParse& text, const TextLayoutSettings& s, float size) {
    std::vector<Item> items;
    const Font* regular = s.font.get();
    const Font* bold = s.boldFont ? s.boldFont.get() : regular;
    for (const TextRun& run : text.runs) {
        const float runSize = (run.size > 0 ? run.size : size) * run.sizeScale;
        const Font* font = run.bold ? bold : regular;
        Item base;
        base.font = font;
        base.ch.bold = run.bold;
        base.ch.link = run.link;
        base.ch.size = runSize;
        base.ch.color = run.color.value_or(Color::White());
        base.ch.tagColor = run.color.has_value();
        if (font != nullptr) {
            base.ascent = font->Ascent(runSize);
            base.descent = font->Descent(runSize);
            base.lineHeight = font->LineHeight(runSize);
        }
        switch (run.kind) {
            case TextRun::Kind::LineBreak: {
                Item it = base;
                it.ch.codepoint = U'\n';
                it.lineBreak = true;
                items.push_back(it);
                break;
            }
            case TextRun::Kind::Sprite: {
                Item it = base;
                it.ch.isSprite = true;
                const SpriteSheet* sheet = s.spriteSheet.get();
                int index = run.spriteIndex;
                if (index < 0 && sheet != nullptr) index = sheet->IndexOf(run.spriteName);
                it.ch.spriteIndex = index;
                const SpriteSheet::Glyph* g = sheet != nullptr ? sheet->At(index) : nullptr;
                if (g != nullptr && g->rect.height > 0 && sheet->texture) {
                    const float h = sheet->scale * runSize;
                    const float w = h * g->rect.width / g->rect.height;
                    const float bottom = sheet->baseline * runSize;
                    it.ch.visible = true;
                    it.ch.quad = {0, bottom, w, h};
                    it.ch.advance = w + (sheet->spacing + s.characterSpacing) * runSize;
                    it.ascent = std::max(it.ascent, bottom + h);
                    it.descent = std::min(it.descent, bottom);
                }
                items.push_back(it);
                break;
            }
            case TextRun::Kind::Text:
                for (char32_t cp : run.text) {
                    Item it = base;
                    it.ch.codepoint = cp;
                    it.space = IsSpace(cp);
                    if (font != nullptr) {
                        it.ch.advance = font->Advance(cp, runSize) + s.characterSpacing * runSize;
                        it.ch.quad = font->GlyphBox(cp, runSize);
                        it.ch.visible = !it.space && it.ch.quad.width > 0;
                        // Kerning narrows the previous character of the same face and size.
                        if (!items.empty()) {
                            Item& prev = items.back();
                            if (!prev.ch.isSprite && !prev.lineBreak && prev.font == font &&
                                prev.ch.size == runSize)
                                prev.ch.advance += font->Kerning(prev.ch.codepoint, cp, runSize);
                        }
                    }
                    items.push_back(it);
                }
                break;
        }
    }
    return items;
}

TextLayout LayOutAt(const RichTextParse& text, const TextLayoutSettings& s, const Rect& rect,
                    float size) {
    TextLayout out;
    out.fontSize = size;
    std::vector<Item> items = BuildItems(text, s, size);
    if (items.empty()) return out;
    const bool wrap = s.wordWrap && rect.width > 0;
    const float maxWidth = rect.width;

    // Line breaking: [start, end) ranges of items.
    std::vector<std::pair<size_t, size_t>> ranges;
    size_t start = 0;
    float x = 0;
    long lastBreak = -1;  // the last item of the current line after which it may break
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        if (i > start && !it.space && !it.lineBreak && !it.ch.isSprite) {
            const Item& prev = items[i - 1];
            if (!prev.space && !prev.lineBreak && !prev.ch.isSprite &&
                MayBreakBetween(prev.ch.codepoint, it.ch.codepoint))
                lastBreak = static_cast<long>(i) - 1;
        }
        if (it.lineBreak) {
            ranges.emplace_back(start, i + 1);
            start = i + 1;
            x = 0;
            lastBreak = -1;
            continue;
        }
        // The small tolerance keeps text that exactly fits (as measured) on one line.
        if (wrap && !it.space && i > start && x + it.ch.advance > maxWidth + 1e-3f) {
            if (lastBreak >= static_cast<long>(start)) {
                const size_t end = static_cast<size_t>(lastBreak) + 1;
                ranges.emplace_back(start, end);
                start = end;
                x = 0;
                for (size_t k = start; k < i; ++k) x += items[k].ch.advance;
            } else {
                // No place to break: the word itself is wider than the line.
                ranges.emplace_back(start, i);
                start = i;
                x = 0;
                out.brokeWord = true;
            }
            lastBreak = -1;
        }
        x += it.ch.advance;
        if (it.space) lastBreak = static_cast<long>(i);
    }
    ranges.emplace_back(start, items.size());

    // Line metrics and vertical placement from a top at 0.
    const Font* font = s.font.get();
    const float baseAscent = font != nullptr ? font->Ascent(size) : size;
    const float baseDescent = font != nullptr ? font->Descent(size) : 0;
    const float baseHeight = font != nullptr ? font->LineHeight(size) : size;
    std::vector<float> lineAdvance;
    float baseline = 0;
    for (size_t l = 0; l < ranges.size(); ++l) {
        const auto [a, b] = ranges[l];
        TextLine line;
        line.firstCharacter = static_cast<int>(a);
        line.characterCount = static_cast<int>(b - a);
        float ascent = 0, descent = 0, height = 0, pen = 0, width = 0;
        bool any = false;
        for (size_t k = a; k < b; ++k) {
            const Item& it = items[k];
            if (!it.lineBreak) {
                pen += it.ch.advance;
                if (!it.space) width = pen;
            }
            ascent = any ? std::max(ascent, it.ascent) : it.ascent;
            descent = any ? std::min(descent, it.descent) : it.descent;
            height = std::max(height, it.lineHeight);
            any = true;
        }
        if (!any) {
            ascent = baseAscent;
            descent = baseDescent;
            height = baseHeight;
        }
        line.width = width;
        line.ascent = ascent;
        line.descent = descent;
        const float advance = height + s.lineSpacing * size;
        baseline = l == 0 ? -ascent : baseline - advance;
        line.baseline = baseline;
        out.lines.push_back(line);
        out.width = std::max(out.width, width);
    }
    out.height = -(out.lines.back().baseline + out.lines.back().descent);

    float top = rect.YMax();
    switch (s.alignment) {
        case TextAlignment::MiddleLeft:
        case TextAlignment::MiddleCenter:
        case TextAlignment::MiddleRight:
            top = rect.Center().y + out.height * 0.5f;
            break;
        case TextAlignment::BottomLeft:
        case TextAlignment::BottomCenter:
        case TextAlignment::BottomRight:
            top = rect.y + out.height;
            break;
        default:
            break;
    }

    out.characters.reserve(items.size());
    for (size_t l = 0; l < out.lines.size(); ++l) {
        TextLine& line = out.lines[l];
        line.baseline += top;
        float pen = rect.x;
        switch (s.alignment) {
            case TextAlignment::TopCenter:
            case TextAlignment::MiddleCenter:
            case TextAlignment::BottomCenter:
                pen = rect.x + (rect.width - line.width) * 0.5f;
                break;
            case TextAlignment::TopRight:
            case TextAlignment::MiddleRight:
            case TextAlignment::BottomRight:
                pen = rect.XMax() - line.width;
                break;
            default:
                break;
        }
        const size_t a = static_cast<size_t>(line.firstCharacter);
        const size_t b = a + static_cast<size_t>(line.characterCount);
        for (size_t k = a; k < b; ++k) {
            TextCharacter ch = items[k].ch;
            ch.line = static_cast<int>(l);
            ch.origin = {pen, line.baseline};
            ch.quad.x += pen;
            ch.quad.y += line.baseline;
            ch.cell = {pen, line.baseline + line.descent, ch.advance, line.ascent - line.descent};
            pen += ch.advance;
            out.characters.push_back(ch);
        }
    }

    for (size_t i = 0; i < text.linkIds.size(); ++i) {
        TextLink link;
        link.id = text.linkIds[i];
        link.firstCharacter = -1;
        for (size_t k = 0; k < out.characters.size(); ++k)
            if (out.characters[k].link == static_cast<int>(i)) {
                if (link.firstCharacter < 0) link.firstCharacter = static_cast<int>(k);
                ++link.characterCount;
            }
        out.links.push_back(link);
    }
    return out;
}

bool Fits(const TextLayout& t, const Rect& rect) {
    constexpr float kSlack = 1e-3f;
    return !t.brokeWord && t.height <= rect.height + kSlack && t.width <= rect.width + kSlack;
}

}  // namespace

TextLayout LayOutText(const RichTextParse& text, const TextLayoutSettings& settings,
                      const Rect& rect) {
    if (!settings.autoSize) return LayOutAt(text, settings, rect, settings.fontSize);
    const float lo = std::min(settings.fontSizeMin, settings.fontSizeMax);
    const float hi = std::max(settings.fontSizeMin, settings.fontSizeMax);
    TextLayout best = LayOutAt(text, settings, rect, hi);
    if (Fits(best, rect)) return best;
    TextLayout smallest = LayOutAt(text, settings, rect, lo);
    if (!Fits(smallest, rect)) return smallest;
    // The largest size that fits, to a hundredth of the range.
    float fit = lo, miss = hi;
    best = std::move(smallest);
    while (miss - fit > (hi - lo) * 0.01f + 1e-4f) {
        const float mid = (fit + miss) * 0.5f;
        TextLayout t = LayOutAt(text, settings, rect, mid);
        if (Fits(t, rect)) {
            fit = mid;
            best = std::move(t);
        } else {
            miss = mid;
        }
    }
    return best;
}

}  // namespace engine
