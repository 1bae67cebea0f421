#include "engine/canvas/SpriteSheet.h"

namespace engine {
namespace {

struct DefaultState {
    std::shared_ptr<const SpriteSheet> sheet;
    std::function<std::shared_ptr<const SpriteSheet>()> make;
};

DefaultState& State() {
    static DefaultState state;
    return state;
}

}  // namespace

std::shared_ptr<const SpriteSheet> SpriteSheet::Default() {
    DefaultState& s = State();
    if (s.make) {
        // Taken out first: a maker that asks for the default sees none, not itself again.
        const auto make = std::move(s.make);
        s.make = nullptr;
        s.sheet = make();
    }
    return s.sheet;
}

void SpriteSheet::SetDefault(std::shared_ptr<const SpriteSheet> sheet) {
    State() = {std::move(sheet), nullptr};
}

void SpriteSheet::SetDefaultMaker(std::function<std::shared_ptr<const SpriteSheet>()> make) {
    State() = {nullptr, std::move(make)};
}

std::shared_ptr<SpriteSheet> SpriteSheet::Grid(std::shared_ptr<const Texture> texture, int columns,
                                               int rows, std::string name) {
    auto sheet = std::make_shared<SpriteSheet>();
    sheet->name = std::move(name);
    if (texture && columns > 0 && rows > 0) {
        const float w = static_cast<float>(texture->width) / static_cast<float>(columns);
        const float h = static_cast<float>(texture->height) / static_cast<float>(rows);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                sheet->glyphs.push_back(
                    {std::to_string(r * columns + c),
                     {static_cast<float>(c) * w, static_cast<float>(rows - 1 - r) * h, w, h}});
    }
    sheet->texture = std::move(texture);
    return sheet;
}

int SpriteSheet::IndexOf(std::string_view glyphName) const {
    for (size_t i = 0; i < glyphs.size(); ++i)
        if (glyphs[i].name == glyphName) return static_cast<int>(i);
    return -1;
}

}  // namespace engine
