#pragma once
// JSON text that comes from outside the program (downloads, stored settings, files a player can
// edit) read with the limits every such reader needs: a nesting depth checked in one linear pass
// before the parser sees the text, and no exceptions.
//
// The depth limit is what keeps later work bounded: writing a value back out and comparing
// values recurse once per level. The check does not use the parser's callback, whose bookkeeping
// rescans a container each time one of its members closes.

#include <cstddef>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// The deepest nesting of arrays and objects that outside documents may have.
inline constexpr int kJsonMaxDepth = 64;

// Whether no array or object in `text` opens more than `maxDepth` levels deep (the top level is
// depth 1). Brackets inside strings do not count. Says nothing about whether the text is JSON.
bool JsonDepthWithin(std::string_view text, int maxDepth = kJsonMaxDepth);

// The parsed value, or a discarded value (is_discarded()) when the text is not valid UTF-8 JSON
// or nests deeper than `maxDepth`.
nlohmann::json ParseJsonLimited(std::string_view text, int maxDepth = kJsonMaxDepth);

}  // namespace engine
