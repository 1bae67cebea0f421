#pragma once
// The pictures of the skins, rendered from the game's own models into one atlas when the game
// starts: each cap and beard on the owner's head, each worn top on the owner's body, each shop
// look as a corner of the room, each key skin as its key. Colour skins (hair colours, colour
// tops) have no picture; their tiles are swatches.
//
// The atlas has one kCell-pixel cell per pictured skin, in catalogue order, and the sprites of
// "SkinIcons/<type><id>" are its cells, so that every tile of the skin screen draws from one
// texture. The cells exist from the start, empty (clear) until Render() has run, which needs a
// host that can draw (the headless host cannot; its pictures stay empty). Each cell is drawn at
// twice its size and averaged down, so that edges are smooth on a sharp phone screen; nothing of
// it is downloaded.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/render/Texture.h"

namespace content {

class SkinIconStudio final : public engine::Service {
public:
    static constexpr int kCell = 256;
    static constexpr int kColumns = 8;
    // Canvas units of a picture at its native size.
    static constexpr float kNativeUnits = 220;
    // The layer the models stand on while they are photographed (no scene camera draws it).
    static constexpr int kLayer = 20;

    explicit SkinIconStudio(engine::Engine& e);
    static SkinIconStudio& Of(engine::Engine& e) { return e.GetService<SkinIconStudio>(); }

    // The cell of a skin's picture ("SkinIcons/caps3"), or nullptr for a path without one.
    std::shared_ptr<const engine::Sprite> Sprite(std::string_view path) const;
    const std::shared_ptr<engine::Texture>& Atlas() const { return atlas_; }
    size_t CellCount() const { return cells_.size(); }

    // Photographs every model into the atlas, once; false when no host can draw (the cells stay
    // as they are) or when it has run already.
    bool Render();
    bool Rendered() const { return rendered_; }

private:
    engine::Engine& engine_;
    std::shared_ptr<engine::Texture> atlas_;
    std::map<std::string, std::shared_ptr<const engine::Sprite>, std::less<>> cells_;
    bool rendered_ = false;
};

// A component for the play scene: renders the atlas once, at its first frame, where a host can
// draw (elsewhere it leaves the studio unmade).
class SkinIconStudioRunner : public engine::Component {
protected:
    void OnStart() override;
};

}  // namespace content
