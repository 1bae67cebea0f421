#pragma once
// The UI service (engine.GetService<CanvasSystem>()): it knows the enabled canvases, lays them
// out each frame, answers UI hit tests, turns the pointer into UI events and builds, for a
// drawing host, each canvas's ordered list of draw items. Creating the first canvas creates it;
// it installs the engine input's "is the pointer over the UI" test.
//
// Order. Canvases are drawn bottom first: camera and world-space canvases by their camera's
// depth, then overlay canvases, which lie over every camera's picture; within each group by
// sorting order, and at equal order the canvas enabled later lies on top. Within a canvas the
// tree is drawn depth first, a parent before its children and earlier siblings first, so later
// siblings and deeper children lie above. Hit tests walk the same order from the top.
//
// A frame: at its start (after input) canvases are laid out and the pointer is dispatched, so
// that controls have reacted before any update runs; after the late update they are laid out
// again for drawing.

#include <memory>
#include <optional>
#include <vector>

#include "engine/canvas/Graphic.h"
#include "engine/canvas/PointerEvents.h"
#include "engine/core/Engine.h"
#include "engine/math/Geometry.h"
#include "engine/math/Mat4.h"

namespace engine {

class Canvas;
class RectTransform;

// One draw call's worth of a graphic: triangles with one texture (or the glyph atlas of a
// font), in the graphic's own space.
struct UiDrawItem {
    Handle<Graphic> graphic;
    Mat4 localToCanvas;                      // the graphic's space to the canvas's own space
    std::shared_ptr<const Texture> texture;  // nullptr: plain white (unless font is set)
    // Set for text: the uvs address this font's glyph atlas, a signed distance field.
    std::shared_ptr<const Font> font;
    // Final colours: the graphic's colours times its tint and the alpha of its groups.
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;  // triangles, counter-clockwise
    bool clipped = false;
    Rect clipRect;  // in canvas space, when clipped
};

struct UiDrawList {
    Handle<Canvas> canvas;
    Handle<Camera> camera;  // empty for overlay canvases (canvas world space = screen pixels)
    Mat4 canvasToWorld;
    std::vector<UiDrawItem> items;  // bottom first
};

class CanvasSystem : public Service {
public:
    explicit CanvasSystem(Engine& engine);
    ~CanvasSystem() override;
    CanvasSystem(const CanvasSystem&) = delete;
    CanvasSystem& operator=(const CanvasSystem&) = delete;

    // --- Canvases (canvases register themselves while enabled) ------------------------------
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    // The enabled root canvases of active objects, in drawing order (bottom first).
    std::vector<Canvas*> Canvases() const;
    void Canvases(std::vector<Canvas*>& out) const;  // into `out`, cleared first
    // Lays every root canvas over the screen, runs its layout groups and fitters (parents
    // before children, a fitter before a group on one object) and lays its rects out where
    // they changed (RectTransform's dirty marks): the same result as RunLayout on each canvas.
    void LayoutAll();
    // Groups and fitters make themselves known when created; the canvas system keeps them
    // while they live and runs those under each canvas.
    void RegisterLayoutDriver(Component& driver);

    // --- Hit tests --------------------------------------------------------------------------
    // The graphics under a screen point that take hits, topmost first: active, enabled, raycast
    // targets, inside every mask above them, in groups that block raycasts.
    std::vector<UiHit> RaycastAll(Vec2 screen) const;
    std::optional<UiHit> Raycast(Vec2 screen) const;
    // Whether a screen point is over a graphic that takes hits. Within a frame, the answer for
    // the point the pointer processing hit-tested is that hit test's (the UI as the frame's
    // events found it), unless the graphic hit has since gone.
    bool IsPointerOverUi(Vec2 screen) const;
    // The object a tap at a screen point would click: the nearest object from the topmost hit
    // upwards that takes clicks, or nullptr (nothing hit, or the graphic hit belongs to nothing
    // that clicks, as a panel or an ad over a button does).
    SceneObject* ClickTargetAt(Vec2 screen) const;

    // --- Pointer ----------------------------------------------------------------------------
    // How far (screen pixels) a pressed pointer moves before a drag begins.
    float dragThreshold = 10;
    // The tracked pointer while it is down, else nullptr.
    const PointerEventData* PressedPointer() const { return pressed_ ? &pointer_ : nullptr; }
    // Reads this frame's input and sends the UI events; the frame hook calls it.
    void ProcessPointer();

    // --- Drawing ----------------------------------------------------------------------------
    UiDrawList BuildDrawList(Canvas& canvas) const;
    // The same into `list`, whose items keep their buffers (a renderer rebuilds every frame).
    void BuildDrawList(Canvas& canvas, UiDrawList& list) const;

private:
    struct Entry {
        Graphic* graphic;
        int mask;  // index into masks, -1 for none
        float alpha;
        bool blocksRaycasts;
    };
    struct MaskNode {
        const RectTransform* rect;
        int parent;
    };
    struct Walk {
        std::vector<Entry> entries;
        std::vector<MaskNode> masks;
    };
    // The hits topmost first, into `out` (cleared first); the frame's hit tests reuse buffers.
    void Hits(Vec2 screen, bool firstOnly, std::vector<UiHit>& out) const;
    void Collect(Canvas& canvas, Walk& walk) const;
    void CollectFrom(SceneObject& object, int mask, float alpha, bool blocks, bool isRoot,
                     Walk& walk) const;

    void Press(int pointerId, Vec2 position);
    void Move(Vec2 position, bool drag);
    void Release(Vec2 position, bool canceled);
    void UpdateHit(Vec2 position);
    void HandleEnterExit(SceneObject* newEnter);

    // The drivers under `root` that run, in RunLayout's order, into `out`.
    void DriversUnder(const Node& root, std::vector<Component*>& out) const;

    Engine& engine_;
    std::vector<Handle<Canvas>> canvases_;
    std::vector<Handle<Component>> layoutDrivers_;
    mutable std::vector<Component*> driverScratch_;
    mutable std::vector<const Node*> pathA_, pathB_;
    uint64_t nextEnableOrder_ = 1;
    ListenerId beginHook_ = 0;
    ListenerId lateHook_ = 0;

    bool pressed_ = false;
    PointerEventData pointer_;
    std::vector<Handle<SceneObject>> hovered_;  // the entered objects, innermost first

    // Scratch space of the hit tests, kept between calls so that a frame allocates nothing.
    mutable Walk walk_;
    mutable std::vector<Canvas*> canvasScratch_;
    mutable std::vector<UiHit> hitScratch_;
    // The pointer processing's hit test of this frame.
    struct FrameHit {
        int64_t frame = -1;
        Vec2 screen;
        bool over = false;
        Handle<Graphic> graphic;
    };
    FrameHit frameHit_;
    // Scratch space of the draw lists.
    mutable Walk drawWalk_;
    mutable UiMesh drawMesh_;
    mutable std::vector<int64_t> remap_;
};

}  // namespace engine
