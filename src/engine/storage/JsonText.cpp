#include "engine/storage/JsonText.h"

namespace engine {
namespace {

struct Structure {
    bool depthWithin = true;
    bool nulOutsideStrings = false;
};

// One pass over the text outside its strings; stops at the first finding that refuses it.
Structure ScanStructure(std::string_view text, int maxDepth) {
    Structure found;
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                if (++depth > maxDepth) {
                    found.depthWithin = false;
                    return found;
                }
                break;
            case ']':
            case '}':
                // Unbalanced closers make the text invalid; the parser says so.
                if (depth > 0) --depth;
                break;
            case '\0':
                found.nulOutsideStrings = true;
                return found;
            default:
                break;
        }
    }
    return found;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether `token` is a number as JSON writes it: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
bool IsJsonNumber(std::string_view token) {
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t start = i;
        while (i < token.size() && IsDigit(token[i])) ++i;
        return i - start;
    };
    if (i < token.size() && token[i] == '-') ++i;
    if (i < token.size() && token[i] == '0') {
        ++i;
    } else if (i >= token.size() || !IsDigit(token[i]) || digits() == 0) {
        return false;
    }
    if (i < token.size() && token[i] == '.') {
        ++i;
        if (digits() == 0) return false;
    }
    if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
        ++i;
        if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    return i == token.size();
}

// Whether a well-formed number token lies beyond the range of a double, which the parser
// refuses the whole document for. Only a token with an exponent or some three hundred digits can.
bool IsHugeNumber(std::string_view token) {
    const bool mayOverflow =
        token.find_first_of("eE") != std::string_view::npos || token.size() > 300;
    if (!mayOverflow || !IsJsonNumber(token)) return false;
    return nlohmann::json::parse(token, nullptr, /*allow_exceptions=*/false).is_discarded();
}

bool IsNumberChar(char c) {
    return IsDigit(c) || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// The code unit of a \uXXXX escape at `at` (which points at the backslash), or -1.
int EscapedCodeUnit(std::string_view text, std::size_t at) {
    if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u') return -1;
    int unit = 0;
    for (std::size_t k = at + 2; k < at + 6; ++k) {
        const char c = text[k];
        int digit = 0;
        if (IsDigit(c)) {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            return -1;
        }
        unit = unit * 16 + digit;
    }
    return unit;
}

bool IsHighSurrogate(int unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(int unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

bool JsonDepthWithin(std::string_view text, int maxDepth) {
    return ScanStructure(text, maxDepth).depthWithin;
}

bool JsonHasNulOutsideStrings(std::string_view text) {
    // A depth no text can reach, so that the scan looks at every byte.
    return ScanStructure(text, static_cast<int>(text.size()) + 1).nulOutsideStrings;
}

nlohmann::json ParseJsonLimited(std::string_view text, int maxDepth) {
    const Structure structure = ScanStructure(text, maxDepth);
    if (!structure.depthWithin || structure.nulOutsideStrings)
        return nlohmann::json(nlohmann::json::value_t::discarded);
    return nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
}

std::optional<std::string> MendJsonTokens(std::string_view text, JsonMendCounts& counts) {
    std::string mended;
    std::size_t copied = 0;  // text before this offset is in `mended` already
    bool changed = false;
    const auto replace = [&](std::size_t from, std::size_t to, std::string_view with) {
        if (!changed) mended.reserve(text.size());
        changed = true;
        mended.append(text.substr(copied, from - copied));
        mended.append(with);
        copied = to;
    };

    bool inString = false;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (!inString) {
            if (c == '"') {
                inString = true;
                ++i;
            } else if (c == '-' || IsDigit(c)) {
                std::size_t end = i;
                while (end < text.size() && IsNumberChar(text[end])) ++end;
                if (IsHugeNumber(text.substr(i, end - i))) {
                    replace(i, end, "null");
                    ++counts.hugeNumbers;
                }
                i = end;
            } else {
                ++i;
            }
            continue;
        }
        if (c == '"') {
            inString = false;
            ++i;
        } else if (c != '\\') {
            ++i;
        } else if (const int unit = EscapedCodeUnit(text, i); unit < 0) {
            // Any other escape, or a malformed \u for the parser to refuse.
            i += 2;
        } else if (IsHighSurrogate(unit) && IsLowSurrogate(EscapedCodeUnit(text, i + 6))) {
            i += 12;
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            replace(i, i + 6, "\\uFFFD");
            ++counts.loneSurrogates;
            i += 6;
        } else {
            i += 6;
        }
    }
    if (!changed) return std::nullopt;
    mended.append(text.substr(copied));
    return mended;
}

}  // namespace engine
