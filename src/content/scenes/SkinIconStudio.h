#pragma once
// The pictures of the skins, rendered from the game's own models into one atlas: each cap and beard
// on the owner's head, each worn top on the owner's body, each shop look as a corner of the room,
// each key skin as its key, turned three-quarters to a light of its own. Colour skins (hair
// colours, colour tops) have no picture; their tiles are swatches.
//
// The atlas has one kCell-pixel cell per pictured skin, in catalogue order, and the sprites of
// "SkinIcons/<type><id>" are its cells, so that every tile of the skin screen draws from one
// texture. The atlas is a render texture: each picture is drawn by a camera straight into its
// cell on the GPU, at twice its size and averaged down so that edges are smooth on a sharp phone
// screen, and nothing of it is read back or kept on the CPU. Only a host that can draw makes it;
// the headless host never does. The cells exist from the start, empty until they are drawn.
//
// The pictures are taken when a skin screen or an offer first asks for one ("SkinIcons/"
// sprites), all at once: a title screen or a stage that shows no skin costs nothing.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Texture.h"
#include "progress/SkinData.h"

namespace content {

class SkinIconStudio final : public engine::Service {
public:
    static constexpr int kCell = 256;
    // The clear pixels round each picture inside its cell. The atlas is mipmapped; four pixels
    // keep its first three levels (a cell drawn down to a quarter of its size) free of the
    // neighbouring cells.
    static constexpr int kGutter = 4;
    // Each picture is drawn at this many times its size and averaged down.
    static constexpr int kSupersampling = 2;
    static constexpr int kColumns = 8;
    // Canvas units of a picture at its native size.
    static constexpr float kNativeUnits = 220;
    // The layer the models stand on while they are photographed (no scene camera draws it).
    static constexpr int kLayer = 20;

    explicit SkinIconStudio(engine::Engine& e);
    ~SkinIconStudio() override;
    static SkinIconStudio& Of(engine::Engine& e) { return e.GetService<SkinIconStudio>(); }

    // The cell of a skin's picture ("SkinIcons/caps3"), or nullptr for a path without one.
    std::shared_ptr<const engine::Sprite> Sprite(std::string_view path) const;
    const std::shared_ptr<engine::RenderTexture>& Atlas() const { return atlas_; }
    size_t CellCount() const { return cells_.size(); }

    // Photographs the next skin without a picture into its cell. False when every picture is
    // taken, or when no host can draw (the cells stay as they are).
    bool RenderNext();
    // Photographs every skin still without a picture; false when none was left or no host can
    // draw.
    bool Render();
    // Every picture is taken.
    bool Rendered() const { return rendered_; }
    // The pictures taken so far, in catalogue order.
    size_t RenderedCount() const { return next_; }

private:
    // The models and the camera between two pictures, kept switched off.
    struct Set;
    void OpenSet();
    void Photograph(const SkinData& skin, size_t index);
    void CloseSet();

    engine::Engine& engine_;
    std::shared_ptr<engine::RenderTexture> atlas_;
    std::map<std::string, std::shared_ptr<const engine::Sprite>, std::less<>> cells_;
    std::vector<SkinData> pictured_;
    std::unique_ptr<Set> set_;
    size_t next_ = 0;
    bool rendered_ = false;
    bool atlasCleared_ = false;
};

// Registers the sprite folder "SkinIcons/" whose pictures are the studio's cells. A picture asked
// for before the play scene has taken them all finishes the rest at once, so that no tile shows an
// empty cell.
void RegisterSkinIconSprites(engine::Engine& e);

}  // namespace content
