#pragma once
// JSON text that comes from outside the program (downloads, stored settings, files a player can
// edit) read with the limits every such reader needs: a nesting depth checked in one linear pass
// before the parser sees the text, and no exceptions.
//
// The depth limit is what keeps later work bounded: writing a value back out and comparing
// values recurse once per level. The check does not use the parser's callback, whose bookkeeping
// rescans a container each time one of its members closes.
//
// The parser takes a NUL byte for the end of its input, so a document with anything after one
// would read as whatever came before it; a NUL outside a string is never JSON, and the readers
// here refuse it.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// The deepest nesting of arrays and objects that outside documents may have.
inline constexpr int kJsonMaxDepth = 64;

// Whether no array or object in `text` opens more than `maxDepth` levels deep (the top level is
// depth 1). Brackets inside strings do not count. Says nothing about whether the text is JSON.
bool JsonDepthWithin(std::string_view text, int maxDepth = kJsonMaxDepth);

// Whether `text` holds a NUL byte outside every string (which the parser would take for the end
// of the text).
bool JsonHasNulOutsideStrings(std::string_view text);

// The parsed value, or a discarded value (is_discarded()) when the text is not valid UTF-8 JSON,
// holds a NUL byte outside a string or nests deeper than `maxDepth`.
nlohmann::json ParseJsonLimited(std::string_view text, int maxDepth = kJsonMaxDepth);

// What MendJsonTokens changed.
struct JsonMendCounts {
    // Numbers beyond the range of a double (1e400, -1e400, 400 digits), now null.
    int hugeNumbers = 0;
    // \u escapes of a lone or misplaced UTF-16 surrogate, now \uFFFD.
    int loneSurrogates = 0;
};

// The text with each token that is well-formed JSON but that the parser cannot hold replaced by
// one it can, so that such a token spoils only the value it stands for and not the document
// around it: a number beyond the range of a double becomes null, and an escaped surrogate that
// is not half of a pair becomes U+FFFD. Nothing when no token needed it. Everything else is left
// as it is, malformed text included, for the parser to judge.
std::optional<std::string> MendJsonTokens(std::string_view text, JsonMendCounts& counts);

}  // namespace engine
