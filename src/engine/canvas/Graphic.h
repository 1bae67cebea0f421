#pragma once
// A UI graphic: something on a canvas that has geometry (built into a UiMesh in its own rect
// space) and can be the target of UI hit tests. Images and labels derive from it; a graphic that
// builds no geometry is invisible but still takes hits.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vec.h"

namespace engine {

class Canvas;
class Font;
class RectTransform;
struct Texture;

struct UiVertex {
    Vec2 position;  // in the graphic's own space (its rect's origin is the pivot)
    Color color;
    Vec2 uv;  // normalized texture coordinates, origin at the bottom left
};

// The geometry of one graphic: vertices and triangles, in batches that each use one texture.
class UiMesh {
public:
    struct Batch {
        std::shared_ptr<const Texture> texture;  // nullptr: plain white
        // Set for text glyphs: the font whose atlas the uvs address (instead of a texture).
        std::shared_ptr<const Font> font;
        size_t firstIndex = 0;
        size_t indexCount = 0;
    };

    void Clear();
    uint32_t AddVertex(const UiVertex& v);
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    // Corners in order bottom left, top left, top right, bottom right.
    void AddQuad(const UiVertex& bl, const UiVertex& tl, const UiVertex& tr, const UiVertex& br);
    // Geometry added from now on uses this texture (or the font's glyph atlas).
    void UseTexture(std::shared_ptr<const Texture> texture);
    void UseFontAtlas(std::shared_ptr<const Font> font);
    // The texture of geometry added without a UseTexture call; it survives Clear.
    void SetDefaultTexture(std::shared_ptr<const Texture> texture) {
        defaultTexture_ = std::move(texture);
    }

    const std::vector<UiVertex>& Vertices() const { return vertices_; }
    std::vector<UiVertex>& Vertices() { return vertices_; }
    const std::vector<uint32_t>& Indices() const { return indices_; }
    const std::vector<Batch>& Batches() const { return batches_; }
    size_t VertexCount() const { return vertices_.size(); }
    size_t TriangleCount() const { return indices_.size() / 3; }
    // The summed area of the triangles (in the graphic's units), for measuring fills.
    float Area() const;

private:
    std::vector<UiVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<Batch> batches_;
    std::shared_ptr<const Texture> defaultTexture_;
};

class Graphic : public Component {
public:
    Color color = Color::White();
    // Whether hit tests see this graphic; text on a button usually leaves it on so that the
    // event bubbles to the button.
    bool raycastTarget = true;
    // The colour a transition (a button's tint) multiplies onto `color` when drawn; kept apart
    // so that the graphic's own colour, which the game and tweens set, is never overwritten.
    Color tint = Color::White();

    // Clears `mesh` and fills it with this graphic's geometry.
    void BuildMesh(UiMesh& mesh);
    // The texture that plain geometry is drawn with (nullptr: white).
    virtual std::shared_ptr<const Texture> MainTexture() const { return nullptr; }
    // Whether a point of the rect (own space) counts as a hit; the whole rect by default.
    virtual bool IsRaycastLocationValid(Vec2 /*localPoint*/) const { return true; }

    RectTransform* GetRectTransform() const;
    // The nearest enabled canvas above (or on) this graphic's object, or nullptr.
    Canvas* GetCanvas() const;

protected:
    void OnCreate() override;
    // Builds the geometry into a cleared mesh; by default one quad over the rect in `color`.
    virtual void OnPopulateMesh(UiMesh& mesh);
};

}  // namespace engine
