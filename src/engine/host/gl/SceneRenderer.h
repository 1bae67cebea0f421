#pragma once
// Draws the engine's picture through a RenderDevice, once per frame after the engine's tick: the
// adapter between the render model (RenderScene's per-camera views, the canvases, particle
// systems) and the GPU layer.
//
// A frame: the canvases' draw lists are built first (building lays new glyphs into the font
// atlases, which must be complete before anything is uploaded). Then one pass per camera that
// can draw, the cameras with a render target first (their pictures are read by later passes),
// each group in depth order; a pass draws the camera's meshes with their material instances,
// its sprites as textured quads in world space, the particle systems it sees as camera-facing
// quads, and the camera and world-space canvases of that camera. Last, one pass in screen
// pixels draws the overlay canvases in their order, at the stage's full resolution while the
// drawing is lowered (CameraPass::fullResolution: the UI's text and edges are rasterised at the
// device pixels they are seen at, only the scene is scaled up).
//
// Opaque meshes go through a MeshBatcher: a part that has kept its placement, mesh and material
// for kSettleFrames frames, or that is there in the first frame drawn after a scene load (most
// of a new scene stands still; a part that then moves leaves its chunk), joins its camera's
// cached chunks; a part that has moved since it was first seen waits kResettleFrames instead,
// so that a key or a pin that pauses for a moment does not rebuild a chunk twice. Moving parts
// up to MeshBatcher::kDynamicVertexLimit vertices go into the camera's palette groups, whose
// buffers stay on the GPU while only their placements are sent; both are drawn whether or not
// the part is in view, so that they stay the same while the camera and the parts move. The rest
// is drawn one by one. Transparent meshes are always drawn one by one, so that the GPU layer
// can order them.
//
// GPU objects are cached: a mesh is uploaded once under its id and again only when its revision
// changes, a texture likewise, a font's glyph atlas when its version changes, and a render
// texture becomes a render target of its size. A canvas's 2D geometry is kept on the GPU as one
// batch: an item whose vertices moved or changed colour is sent again on its own; the batch is
// made again only when the items' number, textures, clips, vertex counts or triangles, or the
// canvas's or the pass's transforms changed; a canvas that is not drawn in a frame gives it back
// at the end of that frame (up to kSpareCanvases batches stay, emptied, for new canvases to take
// over). The cache holds only weak references; whatever
// the CPU side has let go of is released on the GPU at the start of the next frame.

#include <cstddef>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/canvas/CanvasSystem.h"
#include "engine/core/Engine.h"
#include "engine/host/gl/MeshBatcher.h"
#include "engine/host/gl/RenderDevice.h"
#include "engine/render/Material.h"
#include "engine/render/RenderScene.h"
#include "engine/render/Texture.h"

namespace engine {
class Font;
class Mesh;
class Camera;
class MeshRenderer;
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine

namespace engine::gl {

class SceneRenderer {
public:
    static constexpr int kSettleFrames = 30;
    static constexpr int kResettleFrames = 300;
    // Frames a mesh renderer that is no longer seen keeps its state.
    static constexpr int kForgetFrames = 3600;
    // Entries (and kept batches) of canvases that are gone, kept for canvases to come.
    static constexpr size_t kSpareCanvases = 8;

    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Draws one frame at the drawing size (the engine's screen size, in pixels).
    void Render(Engine& engine, RenderDevice& device, int width, int height);

    // Draws `cameras` now, in order, into one target of the screen's size and reads back
    // `pixelRect` (pixels from the bottom left), RGBA or, without `alpha`, opaque. Cameras that
    // cannot draw are left out; nothing when none can or the rectangle is empty.
    std::optional<Texture> Capture(Engine& engine, RenderDevice& device,
                                   const std::vector<Camera*>& cameras, Rect pixelRect, bool alpha);
    // Makes Capture the engine's camera capturer (CameraCapture.h) while this renderer lives.
    void InstallCapturer(Engine& engine, RenderDevice& device);

    // In development builds, the draw-call count goes to the log every this many frames
    // (0: never).
    int statsLogInterval = 300;
    int FramesRendered() const { return frames_; }

    // --- The GPU cache
    // ----------------------------------------------------------------------------
    size_t CachedMeshCount() const { return meshes_.size(); }
    size_t CachedTextureCount() const { return textures_.size() + atlases_.size(); }
    const MeshBatcher& Batcher() const { return batcher_; }

    // The mesh in the GPU layer's vertex layout: every sub-mesh's indices in one list (with the
    // winding turned to the GPU layer's: the engine's front faces appear clockwise on screen),
    // one range per sub-mesh. A mesh without normals gets smooth ones.
    static MeshData ToMeshData(const Mesh& mesh);

private:
    struct CachedMesh {
        std::weak_ptr<const Mesh> owner;
        uint64_t revision = 0;
    };
    struct CachedTexture {
        std::weak_ptr<const Texture> owner;
        uint64_t revision = 0;
        int width = 0, height = 0;
    };
    struct CachedAtlas {
        std::weak_ptr<const Font> owner;
        TextureId id = 0;
        uint64_t version = 0;
        bool uploaded = false;
    };
    // Where one item of a kept canvas lies: its bytes in the snapshot (what shapes its batch,
    // then what fills its vertices) and its vertices in the kept batch.
    struct KeptItem {
        size_t shapeFirst = 0, dataFirst = 0, end = 0;
        uint32_t firstVertex = 0;
        bool updatable = true;
    };
    // A canvas's 2D geometry as kept on the GPU, and the bytes it was made from.
    struct KeptCanvas {
        MeshId id = 0;
        uint64_t revision = 0;
        std::vector<uint8_t> snapshot;
        std::vector<KeptItem> items;
        int drawn = -1;  // the frame it was last drawn in
    };
    struct FontHeight {
        std::weak_ptr<const Font> font;
        int height = 0;
    };
    // What one material slot was drawn with, and the material's values it was made from: while
    // they are the same, so are the draw parameters, and they are not made again.
    struct SlotLook {
        int subMesh = 0;
        bool material = false;  // the slot has a material (else the host's default)
        Color color, emissionColor;
        Material::Shader shader = Material::Shader::Lit;
        Material::RenderMode renderMode = Material::RenderMode::Opaque;
        bool emission = false;
        TextureId texture = 0;
        uint64_t textureRevision = 0;
        int textureWidth = 0, textureHeight = 0;
        bool textureValid = false;
        MaterialParams params;
    };
    // A mesh renderer's state this frame, and how long it has kept it. Its placement, mesh and
    // slots are compared with what they were (the placement only when its node was placed again
    // since); `signature` takes a new value whenever one of them changed.
    struct Settling {
        uint64_t signature = 0;
        int stableFrames = 0;
        int64_t seen = -1;
        bool moved = false;    // changed since it was first seen
        bool settled = false;  // Settled() when it was last seen
        int layer = 0;
        uint32_t worldVersion = 0;
        Mat4 model;
        uint64_t meshId = 0, meshRevision = 0;
        size_t materialCount = 0;
        uint64_t textureReleases = 0;  // textureReleases_ when the slots were made
        std::vector<SlotLook> slots;   // the sub-meshes drawn, in order
        bool Settled() const { return stableFrames >= (moved ? kResettleFrames : kSettleFrames); }
    };
    // A renderer of this frame's list (RenderScene::Renderers(), in its order) and its state;
    // `state` is null for what is not a mesh renderer with something to draw.
    struct Listed {
        const Renderer* renderer = nullptr;
        uint64_t id = 0;
        Settling* state = nullptr;
        // The frame in which every slot of the renderer is opaque and drawn by the batcher.
        int64_t opaqueBatched = -1;
    };
    // A mesh renderer whose parts go through the batcher this frame.
    struct Batchable {
        const MeshRenderer* renderer = nullptr;
        const Settling* state = nullptr;
        int layer = 0;
    };

    void ReleaseDead(RenderDevice& device);
    // `sceneLoaded`: the first frame drawn after a scene load.
    void UpdateSettling(RenderScene& scene, RenderDevice& device, bool sceneLoaded);
    void BuildCanvasLists(CanvasSystem& ui);
    // `target`: where the pass draws instead of the camera's own target (0: its own).
    void DrawView(const RenderScene::CameraView& view, RenderDevice& device, TextureId target = 0);
    LightParams SceneLight(Engine& engine, RenderScene& scene) const;
    void DrawSprite(const SpriteRenderer& sprite, RenderDevice& device);
    void DrawParticles(const ParticleSystem& system, const CameraPass& pass, Vec3 right, Vec3 up,
                       RenderDevice& device);
    void DrawCanvas(const UiDrawList& list, const CameraPass& pass, bool overlay,
                    RenderDevice& device);
    MeshId EnsureMesh(const std::shared_ptr<const Mesh>& mesh, RenderDevice& device);
    TextureId EnsureTexture(const std::shared_ptr<const Texture>& texture,
                            const TextureOptions& options, RenderDevice& device);
    TextureId EnsureAtlas(const std::shared_ptr<const Font>& font, RenderDevice& device);
    MaterialParams ToParams(const Material* material, RenderDevice& device);
    // Whether `look` was made from `material` as it is now (and no texture was released since).
    bool LooksAsBefore(const SlotLook& look, const Material* material) const;
    void TakeLook(SlotLook& look, int subMesh, const Material* material, RenderDevice& device);
    // The state of a view's item this frame, or null (not a mesh renderer, or not drawn now).
    const Settling* StateOf(const RenderScene::DrawItem& item) const;

    std::unordered_map<MeshId, CachedMesh> meshes_;
    std::unordered_map<TextureId, CachedTexture> textures_;
    std::unordered_map<const Font*, CachedAtlas> atlases_;
    std::shared_ptr<const Texture> particleDot_;
    std::shared_ptr<RenderTexture> captureTarget_;
    bool capturerInstalled_ = false;
    std::unordered_map<uint64_t, Settling> settling_;  // by renderer instance id
    std::vector<Listed> listed_;                       // this frame's renderers, by list index
    // The mesh renderers whose parts go through the batcher this frame: the settled, and the
    // moving small enough for a palette group.
    std::vector<Batchable> settledParts_, movingParts_;
    // Changes whenever the settled parts of some pass may have: a renderer settled or stopped
    // being settled, the list of renderers changed, a layer or a camera's mask changed.
    uint64_t settledVersion_ = 1;
    std::vector<std::pair<uint64_t, uint32_t>> cameraMasks_;  // camera id, culling mask
    uint64_t nextSignature_ = 1;
    uint64_t textureReleases_ = 0;  // textures released from the cache so far
    uint64_t drawnSceneLoad_ = 0;   // the scene load last drawn
    MeshBatcher batcher_;

    // Reused from frame to frame.
    std::vector<UiDrawList> canvasLists_;
    std::vector<FontHeight> fontHeights_;
    std::vector<FontHeight> fontScratch_;
    std::vector<Canvas*> canvasScratch_;
    std::vector<Quad> quads_;
    std::vector<QuadVertex> vertices_;
    std::unordered_map<uint64_t, KeptCanvas> keptCanvases_;  // by canvas instance id
    std::vector<std::unordered_map<uint64_t, KeptCanvas>::node_type> keptSpare_;
    std::vector<uint8_t> snapshotScratch_;
    std::vector<KeptItem> itemScratch_;
    std::vector<QuadStyle> styles_;
    QuadBatch quadScratch_;
    std::vector<std::pair<float, uint32_t>> particleOrder_;
    std::vector<ParticleSystem*> particleSystems_;  // this frame's
    int frames_ = 0;
};

}  // namespace engine::gl
