#pragma once
// The records the GPU layer draws from: mesh data in the vertex layout the shaders read,
// material parameters, the light, camera passes and 2D quads. Meshes and textures are uploaded
// once under a stable id chosen by the caller (a mesh's or texture's instance id), so whatever
// walks the scene can cache GPU buffers and re-upload only when a revision number changes.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Geometry.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec.h"

namespace engine::gl {

using MeshId = uint64_t;
using TextureId = uint64_t;  // 0 draws with plain white; ~0 is reserved

struct GpuVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
    uint8_t color[4] = {255, 255, 255, 255};
    // The palette slot that places this vertex in a palette draw (RenderDevice::DrawPalette);
    // plain draws ignore it.
    uint8_t slot = 0;
    uint8_t padding[3] = {};
};
static_assert(sizeof(GpuVertex) == 40);

// One part of a palette draw: where it stands (the top three rows of its model matrix, so that
// world = rows * (position, 1)), the tint multiplied into its vertex colours, the emission added
// to its shading (black: none) and whether it is lit, so that a part lighting up keeps its
// place. A part's
// normals follow the rows' cofactor matrix, which carries them right under any scale and under
// a mirroring placement. A slot of zero rows draws nothing (every vertex at one point).
struct PaletteSlot {
    Vec4 rows[3];
    Color tint = Color::White();
    Vec3 emission;
    float lit = 1;  // 1 lit, 0 unlit; a palette draw's material is lit

    static PaletteSlot Of(const Mat4& model, Color tint, Color emission = Color::Black(),
                          bool lit = true);
    static PaletteSlot Hidden() { return {{}, Color::Clear(), {}, 0}; }
    Vec3 Apply(Vec3 position) const;
};
static_assert(sizeof(PaletteSlot) == 80);
// Parts per palette draw. A palette lives on the GPU in a uniform buffer of its mesh, the
// placements (three vectors a slot) first, then the looks (tint, emission and lit: two vectors a
// slot): 128 slots take 10 KB, within the 16 KB every GLES 3 device gives a uniform block.
constexpr int kPaletteSlots = 128;
constexpr size_t kPalettePlacementBytes = 48;
constexpr size_t kPaletteLookBytes = 32;

// What a palette draw sends of its palette: the placements and the looks that differ from the
// mesh's last palette, each as one run of slots [first, first + count).
struct PaletteChange {
    uint32_t placementsFirst = 0, placementsCount = 0;
    uint32_t looksFirst = 0, looksCount = 0;

    size_t Bytes() const {
        return placementsCount * kPalettePlacementBytes + looksCount * kPaletteLookBytes;
    }
    // Slots past the end of `before` count as changed.
    static PaletteChange Between(std::span<const PaletteSlot> before,
                                 std::span<const PaletteSlot> after);
};

struct IndexRange {
    uint32_t first = 0;
    uint32_t count = 0;
};

struct MeshData {
    std::vector<GpuVertex> vertices;
    std::vector<uint32_t> indices;  // triangles, counter-clockwise from the front
    // The parts drawn with their own material, as ranges of `indices`; empty: one part, all.
    std::vector<IndexRange> subMeshes;

    Bounds ComputeBounds() const;
};

struct MaterialParams {
    Color color = Color::White();
    TextureId texture = 0;
    bool lit = true;
    bool emission = false;  // the emission keyword: adds emissionColor
    Color emissionColor = Color::Black();
    // Blended with straight alpha; drawn after the opaque meshes, farthest first, without
    // writing depth.
    bool transparent = false;
    bool doubleSided = false;
};

struct LightParams {
    Vec3 direction{-0.35f, -0.8f, 0.45f};  // the way the light travels
    Color color{1.0f, 0.96f, 0.9f, 1};
    Color ambient{0.38f, 0.4f, 0.46f, 1};
    // Lambert wrapped by this much (0 = plain Lambert, 1 = half-Lambert): faces turned away keep
    // some shape instead of going flat, which suits low-poly models.
    float wrap = 0.45f;
    Color rimColor{1.0f, 1.0f, 1.0f, 1};
    float rimStrength = 0.25f;
    float rimPower = 3.0f;
};

enum class ClearMode { Nothing, Depth, ColorAndDepth };

// One camera's pass: where it draws (the screen or a render target), the pixel viewport, what
// it clears first, and its view.
struct CameraPass {
    Mat4 viewProjection;
    Vec3 cameraPosition;
    Vec3 cameraForward{0, 0, 1};
    bool orthographic = false;
    Rect viewport;         // pixels of the target, origin at the bottom left
    TextureId target = 0;  // 0: the screen; otherwise a render target's id
    ClearMode clear = ClearMode::ColorAndDepth;
    Color clearColor = Color::Black();
    // Quads normally draw over the pass in painter's order (UI); world-space sprites test depth.
    bool quadsDepthTest = false;
    // A pass to the screen that draws at the stage's own resolution even while the drawing is
    // lowered (the UI over the scene, so that its text and edges are rasterised at the pixels
    // they are seen at): the lowered drawing is scaled up to the stage first, and this and every
    // later pass to the screen then draw straight into the stage, their viewports and clips
    // (still in drawing pixels) stretched to it.
    bool fullResolution = false;
};

// How 2D geometry (sprites, UI, text, particles) is drawn. Each vertex is plain colour, a texture
// sample times the colour, or text: the coverage of a glyph atlas's signed distance field. The
// image texture and the atlas are separate slots, so runs that mix text with images of one
// texture stay in one draw call. A clip rectangle (pixels of the pass's target, origin at the
// bottom left) cuts the drawing, as UI masks do.
struct QuadStyle {
    TextureId texture = 0;  // 0: plain colour
    bool text = false;      // `texture` is a glyph atlas (a single-channel distance field)
    bool clipped = false;
    Rect clip;

    static QuadStyle Textured(TextureId texture) { return {texture, false, false, {}}; }
    static QuadStyle Text(TextureId atlas) { return {atlas, true, false, {}}; }
};

// A quad for sprites and UI: four corners (bottom left, bottom right, top right, top left) in
// the pass's space, a texture rectangle in 0..1 with the origin at the bottom left, and a tint.
struct Quad {
    Vec3 corners[4];
    Rect uv{0, 0, 1, 1};
    Color color = Color::White();

    static Quad FromRect(Rect rect, Color color, Rect uv = {0, 0, 1, 1}, float z = 0);
};

struct FrameStats {
    int drawCalls = 0;
    int passes = 0;
    int meshes = 0;
    int missingMeshes = 0;
    int quads = 0;
    int quadBatches = 0;
    int meshUploads = 0;
    int textureUploads = 0;
    // Bytes handed to the GPU since the last frame ended: buffers, textures, streamed 2D
    // geometry and palettes.
    size_t uploadBytes = 0;
};

}  // namespace engine::gl
