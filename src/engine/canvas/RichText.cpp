/*
 * Turns marked-up UTF-8 text into a flat list of styled runs. The bytes are decoded to code
 * points, and one scan from left to right offers each bracketed tag to the parser, which changes
 * its current style or adds a run; other characters join the last run or start a new one. The
 * style is copied into a run when the run is made, so later tags do not reach back. A tag that is
 * refused leaves the style as it was and appears as plain text. The UTF-8 conversions and the
 * colour parser also work on their own.
 */
#include "engine/canvas/RichText.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <utility>

namespace engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Works byte by byte; the cast to unsigned char is needed because tolower is undefined for
// negative values other than EOF.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Removes one pair of matching quotes. The length check keeps a lone quote from counting as both
// the opening and the closing one.
std::string_view Unquote(std::string_view s) {
    s = Trim(s);
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
        return s.substr(1, s.size() - 2);
    return s;
}

// A tag's inside ("sprite index=3"): its lower-case name, the value right after the name
// ("color=#fff" gives "#fff") and any further key=value attributes.
struct Tag {
    std::string name;
    std::optional<std::string> value;
    std::vector<std::pair<std::string, std::string>> attributes;

    // A null result means the key is absent, while a key written without a value gives an empty
    // string. With duplicates the first one wins. The pointer is valid only as long as the tag.
    const std::string* Attribute(std::string_view key) const {
        for (const auto& [k, v] : attributes)
            if (k == key) return &v;
        return nullptr;
    }
};

// Splits at spaces outside quotes.
std::vector<std::string_view> Tokens(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        if (i >= s.size()) break;
        const size_t start = i;
        // Holds the quote character that is open, so the other kind is ordinary text inside it:
        // name="it's me" stays one token. An unclosed quote runs to the end of the input.
        char quote = 0;
        while (i < s.size() && (quote != 0 || !std::isspace(static_cast<unsigned char>(s[i])))) {
            if (quote == 0 && (s[i] == '"' || s[i] == '\''))
                quote = s[i];
            else if (quote != 0 && s[i] == quote)
                quote = 0;
            ++i;
        }
        out.push_back(s.substr(start, i - start));
    }
    return out;
}

std::optional<Tag> ParseTag(std::string_view inside) {
    inside = Trim(inside);
    if (inside.empty()) return std::nullopt;
    const std::vector<std::string_view> tokens = Tokens(inside);
    Tag tag;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const std::string_view t = tokens[i];
        const size_t eq = t.find('=');
        // Without an equals sign, eq is npos and the whole token becomes the key.
        const std::string key = Lower(Trim(t.substr(0, eq)));
        // Spaces around the equals sign end up here: "color = red" splits into three tokens, the
        // second has an empty key, and the tag is refused.
        if (key.empty()) return std::nullopt;
        const std::optional<std::string> value =
            eq == std::string_view::npos ? std::nullopt
                                         : std::optional<std::string>(Unquote(t.substr(eq + 1)));
        if (i == 0) {
            tag.name = key;
            tag.value = value;
        } else {
            // An attribute without a value is stored as empty, whereas the tag's own value stays
            // unset; Apply() relies on that to tell "b" from "b=".
            tag.attributes.emplace_back(key, value.value_or(""));
        }
    }
    return tag;
}

// The whole trimmed text must be one number: "12x", an empty string and a value that overflows int
// all give nullopt.
std::optional<int> ParseInt(std::string_view s) {
    s = Trim(s);
    int v = 0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<float> ParseFloat(std::string_view s) {
    s = Trim(s);
    // strtof consumes nothing from an empty string, which the end check below would take for a
    // full match and return 0.
    if (s.empty()) return std::nullopt;
    // strtof needs a terminating zero, and a view may end in the middle of a longer string.
    const std::string copy(s);
    char* end = nullptr;
    const float v = std::strtof(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return std::nullopt;
    return v;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The style in force at a point of the text.
struct Style {
    // The innermost open colour is at the back; an empty stack leaves the run's default colour.
    std::vector<Color> colors;
    // One half of each pair is neutral: "24" is stored as (24, 1) and "150%" as (0, 1.5).
    std::vector<std::pair<float, float>> sizes;  // (absolute, scale)
    int boldDepth = 0;
    // An index into the parse result's link ids, -1 outside links. It is not a stack, so a closing
    // tag ends the link even when links were nested.
    int link = -1;
};

// Holds the style between calls and appends to the parse result it was given, which must outlive
// it.
class Parser {
public:
    explicit Parser(RichTextParse& out) : out_(out) {}

    void Char(char32_t c) {
        if (c == U'\n') {
            LineBreak();
            return;
        }
        // Dropping the carriage return makes a CR LF pair a single line break.
        if (c == U'\r') return;
        TextRun run = Styled(TextRun::Kind::Text);
        // Only the last run is considered for merging, so a sprite or line break in between starts
        // a new text run even when the style is the same.
        if (!out_.runs.empty() && out_.runs.back().kind == TextRun::Kind::Text &&
            out_.runs.back().SameStyle(run)) {
            out_.runs.back().text.push_back(c);
            return;
        }
        run.text.push_back(c);
        out_.runs.push_back(std::move(run));
    }
    void Text(std::u32string_view s) {
        for (char32_t c : s) Char(c);
    }
    void LineBreak() { out_.runs.push_back(Styled(TextRun::Kind::LineBreak)); }

    // Applies a tag; false when it is not one we know (it is then shown as text).
    bool Apply(const Tag& tag) {
        const std::string& n = tag.name;
        if (n == "sprite") return Sprite(tag);
        if (n == "color") {
            const std::optional<Color> c = tag.value ? ParseHtmlColor(*tag.value) : std::nullopt;
            // Returns before anything is pushed, so an unreadable colour leaves the stack alone
            // and the tag is shown as text.
            if (!c) return false;
            style_.colors.push_back(*c);
            return true;
        }
        if (n == "/color") {
            // A closing tag with nothing open is still consumed, so it does not show up in the
            // text.
            if (!style_.colors.empty()) style_.colors.pop_back();
            return true;
        }
        if (n == "b" && !tag.value) {
            // Counting the depth lets bold nest: in "<b><b>x</b>y</b>" the y is still bold.
            ++style_.boldDepth;
            return true;
        }
        if (n == "/b") {
            if (style_.boldDepth > 0) --style_.boldDepth;
            return true;
        }
        // "<br />" also arrives here, as the name "br" with a stray "/" attribute that is ignored.
        if ((n == "br" || n == "br/") && !tag.value) {
            LineBreak();
            return true;
        }
        if (n == "size") return Size(tag);
        if (n == "/size") {
            if (!style_.sizes.empty()) style_.sizes.pop_back();
            return true;
        }
        if (n == "link") {
            const std::string id = tag.value.value_or("");
            // Each opening tag adds an entry, even for an id seen before, so the index tells apart
            // two links with the same id. A link without a value gets an empty id.
            out_.linkIds.push_back(id);
            style_.link = static_cast<int>(out_.linkIds.size()) - 1;
            return true;
        }
        if (n == "/link") {
            style_.link = -1;
            return true;
        }
        return false;
    }

private:
    TextRun Styled(TextRun::Kind kind) const {
        TextRun r;
        r.kind = kind;
        if (!style_.colors.empty()) r.color = style_.colors.back();
        r.bold = style_.boldDepth > 0;
        // Only the innermost size counts; scales are not multiplied, so 50% inside 50% gives 0.5
        // and not 0.25.
        if (!style_.sizes.empty()) {
            r.size = style_.sizes.back().first;
            r.sizeScale = style_.sizes.back().second;
        }
        r.link = style_.link;
        return r;
    }

    // A value directly after the name comes first and must be a number, then the index attribute,
    // then the name. A bad index refuses the tag even when a name is also given. The sprite takes
    // the style in force, like text does.
    bool Sprite(const Tag& tag) {
        TextRun run = Styled(TextRun::Kind::Sprite);
        if (tag.value) {
            const std::optional<int> i = ParseInt(*tag.value);
            if (!i || *i < 0) return false;
            run.spriteIndex = *i;
        } else if (const std::string* index = tag.Attribute("index")) {
            const std::optional<int> i = ParseInt(*index);
            if (!i || *i < 0) return false;
            run.spriteIndex = *i;
        } else if (const std::string* name = tag.Attribute("name")) {
            run.spriteName = *name;
        } else {
            return false;
        }
        out_.runs.push_back(std::move(run));
        return true;
    }

    bool Size(const Tag& tag) {
        if (!tag.value) return false;
        std::string_view v = *tag.value;
        if (!v.empty() && v.back() == '%') {
            // A lone "%" leaves an empty number, which is refused like zero and negative sizes.
            const std::optional<float> pct = ParseFloat(v.substr(0, v.size() - 1));
            if (!pct || *pct <= 0) return false;
            style_.sizes.emplace_back(0.0f, *pct / 100.0f);
            return true;
        }
        const std::optional<float> abs = ParseFloat(v);
        if (!abs || *abs <= 0) return false;
        style_.sizes.emplace_back(*abs, 1.0f);
        return true;
    }

    RichTextParse& out_;
    Style style_;
};

}  // namespace

// Malformed input does not stop the decoding: one replacement character stands for one bad byte,
// and reading resumes at the next byte. E2 82 41 gives two replacements and then "A", so a broken
// sequence does not swallow the valid character after it.
std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        int len = 0;
        char32_t cp = 0;
        // The lead byte's high bits give the sequence length and its low bits start the code
        // point. C3 A9 has length 2 and starts with 3; the loop below then makes (3 << 6) | 0x29 =
        // 0xE9.
        if (b0 < 0x80) {
            len = 1;
            cp = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            len = 2;
            cp = b0 & 0x1F;
        } else if ((b0 & 0xF0) == 0xE0) {
            len = 3;
            cp = b0 & 0x0F;
        } else if ((b0 & 0xF8) == 0xF0) {
            len = 4;
            cp = b0 & 0x07;
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // Checked before the continuation bytes are read, so a sequence cut off at the end of the
        // text does not read past it.
        if (i + static_cast<size_t>(len) > s.size()) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const auto b = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((b & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (b & 0x3F);
        }
        // Overlong forms, surrogates and values past the last code point are malformed.
        static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
        // kMin holds the smallest value that needs each length: C0 80 decodes to 0 from two bytes,
        // is below 0x80 and is refused.
        if (!ok || cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}

// Reverses DecodeUtf8() for the values it produces: 0xE9 becomes C3 A9. It does not check for
// surrogates or values that are too large.
std::string EncodeUtf8(std::u32string_view s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// Accepts a known name in any case, or "#" with 3, 4, 6 or 8 hex digits; anything else gives
// nullopt.
std::optional<Color> ParseHtmlColor(std::string_view text) {
    text = Trim(text);
    if (text.empty()) return std::nullopt;
    if (text.front() != '#') {
        static const std::pair<const char*, Color> kNames[] = {
            {"white", Color::White()},       {"black", Color::Black()},
            {"red", Color::Red()},           {"green", Color::Green()},
            {"blue", {0, 0, 1, 1}},          {"yellow", Color::Yellow()},
            {"orange", {1, 0.5f, 0, 1}},     {"purple", {0.63f, 0.13f, 0.94f, 1}},
            {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
            {"clear", Color::Clear()},
        };
        const std::string lower = Lower(text);
        for (const auto& [name, color] : kNames)
            if (lower == name) return color;
        return std::nullopt;
    }
    const std::string_view hex = text.substr(1);
    if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8)
        return std::nullopt;
    int digits[8] = {};
    for (size_t i = 0; i < hex.size(); ++i) {
        digits[i] = HexDigit(hex[i]);
        if (digits[i] < 0) return std::nullopt;
    }
    // Starting at 255 makes the colour opaque when the digits carry no alpha.
    int channels[4] = {255, 255, 255, 255};
    if (hex.size() <= 4) {
        // Multiplying by 17 repeats the digit, as if it were written twice: f gives 255 and 8
        // gives 136, which is 0x88.
        for (size_t i = 0; i < hex.size(); ++i) channels[i] = digits[i] * 17;
    } else {
        for (size_t i = 0; i < hex.size() / 2; ++i)
            channels[i] = digits[2 * i] * 16 + digits[2 * i + 1];
    }
    return Color::Rgb8(static_cast<uint8_t>(channels[0]), static_cast<uint8_t>(channels[1]),
                       static_cast<uint8_t>(channels[2]), static_cast<uint8_t>(channels[3]));
}

// With richText off, brackets are plain characters, but newlines still become line break runs.
RichTextParse ParseRichText(std::string_view text, bool richText) {
    RichTextParse out;
    Parser parser(out);
    const std::u32string s = DecodeUtf8(text);
    size_t i = 0;
    while (i < s.size()) {
        // A tag starts right after its "<": "a < b" is text.
        if (richText && s[i] == U'<' && i + 1 < s.size() && s[i + 1] != U' ' && s[i + 1] != U'\t') {
            const size_t close = s.find(U'>', i + 1);
            // Another "<" before the ">" means this one opens no tag: in "<<b>" the first is text
            // and the second starts the bold tag.
            const size_t nextOpen = s.find(U'<', i + 1);
            if (close != std::u32string::npos &&
                (nextOpen == std::u32string::npos || nextOpen > close)) {
                const std::u32string_view inside(s.data() + i + 1, close - i - 1);
                // Encoded back to UTF-8 because the tag helpers work on bytes.
                const std::optional<Tag> tag = ParseTag(EncodeUtf8(inside));
                if (tag && parser.Apply(*tag)) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // After a refused tag only its "<" is emitted here; the characters that follow are scanned
        // one by one and come out as text.
        parser.Char(s[i]);
        ++i;
    }
    return out;
}

}  // namespace engine
