#pragma once
// The inline sprites of rich text: one texture and the rectangles of its glyphs, addressed by
// index (or name) from <sprite index=N> tags. A sprite is drawn as tall as `scale` ems of the
// label's font size, keeping its aspect, with its bottom `baseline` ems from the text baseline.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Geometry.h"
#include "engine/render/Texture.h"

namespace engine {

struct SpriteSheet {
    struct Glyph {
        std::string name;
        Rect rect;  // texture pixels, origin at the bottom left
    };

    std::string name;
    std::shared_ptr<const Texture> texture;
    std::vector<Glyph> glyphs;
    float scale = 1.0f;
    float baseline = -0.1f;
    float spacing = 0.05f;  // ems of space after a sprite

    // A sheet that cuts `texture` into columns × rows equal cells, numbered row by row from the
    // top left (as sprite sheets are usually drawn).
    static std::shared_ptr<SpriteSheet> Grid(std::shared_ptr<const Texture> texture, int columns,
                                             int rows, std::string name = "sprites");
    // The sheet of labels that name none of their own; empty until the game installs one.
    static std::shared_ptr<const SpriteSheet> Default();
    static void SetDefault(std::shared_ptr<const SpriteSheet> sheet);
    // Installs a default made by `make` when it is first asked for (a label only asks when its
    // text shows a sprite), so that a start need not paint a sheet its first screen never shows.
    // `make` runs at most once; SetDefault or another maker replaces it.
    static void SetDefaultMaker(std::function<std::shared_ptr<const SpriteSheet>()> make);

    // The index of the glyph with this name, or -1.
    int IndexOf(std::string_view glyphName) const;
    const Glyph* At(int index) const {
        return index >= 0 && static_cast<size_t>(index) < glyphs.size()
                   ? &glyphs[static_cast<size_t>(index)]
                   : nullptr;
    }
};

}  // namespace engine
