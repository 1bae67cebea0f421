#include "engine/canvas/CanvasSystem.h"

#include <algorithm>
#include <tuple>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/LayoutGroup.h"
#include "engine/canvas/RectMask.h"
#include "engine/canvas/RectTransform.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

// Whether a component takes pointer events of `type`.
bool Takes(Component& c, PointerEventType type) {
    if (!c.IsActiveAndEnabled()) return false;
    bool implements = false;
    switch (type) {
        case PointerEventType::PointerEnter:
            implements = ComponentCast<PointerEnterHandler>(&c) != nullptr;
            break;
        case PointerEventType::PointerExit:
            implements = ComponentCast<PointerExitHandler>(&c) != nullptr;
            break;
        case PointerEventType::PointerDown:
            implements = ComponentCast<PointerDownHandler>(&c) != nullptr;
            break;
        case PointerEventType::PointerUp:
            implements = ComponentCast<PointerUpHandler>(&c) != nullptr;
            break;
        case PointerEventType::PointerClick:
            implements = ComponentCast<PointerClickHandler>(&c) != nullptr;
            break;
        case PointerEventType::InitializePotentialDrag:
            implements = ComponentCast<InitializePotentialDragHandler>(&c) != nullptr;
            break;
        case PointerEventType::BeginDrag:
            implements = ComponentCast<BeginDragHandler>(&c) != nullptr;
            break;
        case PointerEventType::Drag:
            implements = ComponentCast<DragHandler>(&c) != nullptr;
            break;
        case PointerEventType::EndDrag:
            implements = ComponentCast<EndDragHandler>(&c) != nullptr;
            break;
    }
    if (!implements) return false;
    if (auto* filter = ComponentCast<PointerEventFilter>(&c))
        return filter->TakesPointerEvent(type);
    return true;
}

void Call(Component& c, PointerEventType type, PointerEventData& e) {
    switch (type) {
        case PointerEventType::PointerEnter:
            ComponentCast<PointerEnterHandler>(&c)->OnPointerEnter(e);
            break;
        case PointerEventType::PointerExit:
            ComponentCast<PointerExitHandler>(&c)->OnPointerExit(e);
            break;
        case PointerEventType::PointerDown:
            ComponentCast<PointerDownHandler>(&c)->OnPointerDown(e);
            break;
        case PointerEventType::PointerUp:
            ComponentCast<PointerUpHandler>(&c)->OnPointerUp(e);
            break;
        case PointerEventType::PointerClick:
            ComponentCast<PointerClickHandler>(&c)->OnPointerClick(e);
            break;
        case PointerEventType::InitializePotentialDrag:
            ComponentCast<InitializePotentialDragHandler>(&c)->OnInitializePotentialDrag(e);
            break;
        case PointerEventType::BeginDrag:
            ComponentCast<BeginDragHandler>(&c)->OnBeginDrag(e);
            break;
        case PointerEventType::Drag:
            ComponentCast<DragHandler>(&c)->OnDrag(e);
            break;
        case PointerEventType::EndDrag:
            ComponentCast<EndDragHandler>(&c)->OnEndDrag(e);
            break;
    }
}

bool HasTaker(const SceneObject& o, PointerEventType type) {
    for (const auto& c : o.Components())
        if (c->IsAlive() && Takes(*c, type)) return true;
    return false;
}

// Sends the event to every component of `object` that takes it; true when one did.
bool Execute(SceneObject* object, PointerEventType type, PointerEventData& e) {
    if (object == nullptr || !object->IsAlive()) return false;
    // Handlers may add or destroy components, or deactivate the object.
    std::vector<Handle<Component>> takers;
    for (const auto& c : object->Components())
        if (c->IsAlive() && Takes(*c, type)) takers.emplace_back(c.get());
    for (auto& h : takers)
        if (Component* c = h.Get(); c != nullptr && c->IsActiveAndEnabled()) Call(*c, type, e);
    return !takers.empty();
}

// The nearest object from `object` upwards that takes the event.
SceneObject* FindHandler(SceneObject* object, PointerEventType type) {
    for (SceneObject* o = object; o != nullptr; o = o->Parent())
        if (HasTaker(*o, type)) return o;
    return nullptr;
}

SceneObject* ExecuteHierarchy(SceneObject* object, PointerEventType type, PointerEventData& e) {
    SceneObject* handler = FindHandler(object, type);
    if (handler != nullptr) Execute(handler, type, e);
    return handler;
}

// Drawing order key of a root canvas.
std::tuple<int, float, int, uint64_t> OrderKey(const Canvas& c, uint64_t enableOrder) {
    const Camera* cam = c.EventCamera();
    const bool overlay = c.renderMode == Canvas::RenderMode::ScreenSpaceOverlay || cam == nullptr;
    return {overlay ? 1 : 0, overlay ? 0.0f : cam->depth, c.sortingOrder, enableOrder};
}

// Sorts the few root canvases by `key`, stably and without the buffer std::stable_sort
// allocates: an insertion sort.
template <class Key>
void SortCanvases(std::vector<Canvas*>& canvases, Key key) {
    for (size_t i = 1; i < canvases.size(); ++i) {
        Canvas* c = canvases[i];
        const auto k = key(*c);
        size_t j = i;
        for (; j > 0 && k < key(*canvases[j - 1]); --j) canvases[j] = canvases[j - 1];
        canvases[j] = c;
    }
}

}  // namespace

CanvasSystem::CanvasSystem(Engine& engine) : engine_(engine) {
    engine_.GetInput().SetUiQuery([this](Vec2 p) { return IsPointerOverUi(p); });
    beginHook_ = engine_.AddPhaseHook(FramePhase::BeginFrame, [this](float) {
        LayoutAll();
        ProcessPointer();
    });
    lateHook_ = engine_.AddPhaseHook(FramePhase::LateUpdate, [this](float) { LayoutAll(); });
}

CanvasSystem::~CanvasSystem() {
    engine_.GetInput().SetUiQuery(nullptr);
    engine_.RemovePhaseHook(FramePhase::BeginFrame, beginHook_);
    engine_.RemovePhaseHook(FramePhase::LateUpdate, lateHook_);
}

// --- Canvases -----------------------------------------------------------------------------------

void CanvasSystem::Register(Canvas& canvas) {
    canvas.enableOrder_ = nextEnableOrder_++;
    for (const auto& h : canvases_)
        if (h.Get() == &canvas) return;
    canvases_.emplace_back(&canvas);
}

void CanvasSystem::Unregister(Canvas& canvas) {
    std::erase_if(canvases_, [&](const Handle<Canvas>& h) { return !h || h.Get() == &canvas; });
}

std::vector<Canvas*> CanvasSystem::Canvases() const {
    std::vector<Canvas*> out;
    Canvases(out);
    return out;
}

void CanvasSystem::Canvases(std::vector<Canvas*>& out) const {
    out.clear();
    for (const auto& h : canvases_) {
        Canvas* c = h.Get();
        if (c != nullptr && c->IsActiveAndEnabled() && c->IsRootCanvas()) out.push_back(c);
    }
    SortCanvases(out, [](const Canvas& c) { return OrderKey(c, c.enableOrder_); });
}

void CanvasSystem::LayoutAll() {
    // The canvases' own order does not matter for layout: no sorted list is needed.
    for (size_t i = 0; i < canvases_.size(); ++i) {  // by index: a layout may add a canvas
        Canvas* c = canvases_[i].Get();
        if (c == nullptr || !c->IsActiveAndEnabled() || !c->IsRootCanvas()) continue;
        c->UpdateLayout();
        DriversUnder(c->GetNode(), driverScratch_);
        for (Component* d : driverScratch_) RunLayoutDriver(*d);
        if (auto* rt = c->GetComponent<RectTransform>()) rt->ApplyChangedLayout();
    }
}

void CanvasSystem::RegisterLayoutDriver(Component& driver) {
    for (const auto& h : layoutDrivers_)
        if (h.Get() == &driver) return;
    std::erase_if(layoutDrivers_, [](const Handle<Component>& h) { return !h; });
    layoutDrivers_.emplace_back(&driver);
}

void CanvasSystem::DriversUnder(const Node& root, std::vector<Component*>& out) const {
    out.clear();
    for (const auto& h : layoutDrivers_) {
        Component* d = h.Get();
        if (d != nullptr && d->GetNode().IsChildOf(root) && RunsInLayout(*d)) out.push_back(d);
    }
    if (out.size() < 2) return;
    // Depth first from the root, parents before children, earlier siblings first; on one
    // object the fitter first. An insertion sort: the drivers are few and allocate nothing.
    auto before = [this](const Component* a, const Component* b) {
        const Node& na = a->GetNode();
        const Node& nb = b->GetNode();
        if (&na == &nb)
            return ComponentCast<ContentSizeFitter>(a) != nullptr &&
                   ComponentCast<ContentSizeFitter>(b) == nullptr;
        pathA_.clear();
        pathB_.clear();
        for (const Node* n = &na; n != nullptr; n = n->Parent()) pathA_.push_back(n);
        for (const Node* n = &nb; n != nullptr; n = n->Parent()) pathB_.push_back(n);
        size_t i = pathA_.size(), j = pathB_.size();
        while (i > 0 && j > 0 && pathA_[i - 1] == pathB_[j - 1]) --i, --j;
        if (i == 0) return true;   // a is an ancestor of b
        if (j == 0) return false;  // b is an ancestor of a
        return pathA_[i - 1]->SiblingIndex() < pathB_[j - 1]->SiblingIndex();
    };
    for (size_t i = 1; i < out.size(); ++i) {
        Component* c = out[i];
        size_t j = i;
        for (; j > 0 && before(c, out[j - 1]); --j) out[j] = out[j - 1];
        out[j] = c;
    }
}

// --- Tree walk ----------------------------------------------------------------------------------

void CanvasSystem::Collect(Canvas& canvas, Walk& walk) const {
    CollectFrom(canvas.Owner(), -1, 1.0f, true, true, walk);
}

void CanvasSystem::CollectFrom(SceneObject& object, int mask, float alpha, bool blocks, bool isRoot,
                               Walk& walk) const {
    if (!object.IsAlive() || !object.ActiveInHierarchy()) return;
    if (!isRoot) {
        bool hidden = false;  // a disabled nested canvas hides its tree
        object.ForEachComponent<Canvas>([&](const Canvas& c) { hidden = hidden || !c.Enabled(); });
        if (hidden) return;
    }
    object.ForEachComponent<CanvasGroup>([&](const CanvasGroup& g) {
        if (g.Enabled() && g.ignoreParentGroups) {
            alpha = 1;
            blocks = true;
        }
    });
    object.ForEachComponent<CanvasGroup>([&](const CanvasGroup& g) {
        if (g.Enabled()) {
            alpha *= g.alpha;
            blocks = blocks && g.blocksRaycasts;
        }
    });
    bool masked = false;
    object.ForEachComponent<RectMask>([&](const RectMask& m) {
        if (masked || !m.Enabled()) return;
        if (const auto* rt = object.GetComponent<RectTransform>()) {
            walk.masks.push_back({rt, mask});
            mask = static_cast<int>(walk.masks.size()) - 1;
            masked = true;
        }
    });
    object.ForEachComponent<Graphic>([&](Graphic& g) {
        if (g.Enabled()) walk.entries.push_back({&g, mask, alpha, blocks});
    });
    for (Node* child : object.GetNode().Children())
        CollectFrom(child->Owner(), mask, alpha, blocks, false, walk);
}

// --- Hit tests ----------------------------------------------------------------------------------

std::vector<UiHit> CanvasSystem::RaycastAll(Vec2 screen) const {
    std::vector<UiHit> hits;
    Hits(screen, false, hits);
    return hits;
}

void CanvasSystem::Hits(Vec2 screen, bool firstOnly, std::vector<UiHit>& hits) const {
    hits.clear();
    std::vector<Canvas*>& canvases = canvasScratch_;
    canvases.clear();
    for (const auto& h : canvases_) {
        Canvas* c = h.Get();
        if (c != nullptr && c->IsActiveAndEnabled() && c->IsRootCanvas()) canvases.push_back(c);
    }
    SortCanvases(canvases, [](const Canvas& c) { return OrderKey(c, c.enableOrder_); });
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas& canvas = **it;
        Camera* cam = canvas.EventCamera();
        if (cam != nullptr && !cam->targetTexture && !cam->PixelRect().Contains(screen)) continue;
        Walk& walk = walk_;
        walk.entries.clear();
        walk.masks.clear();
        Collect(canvas, walk);
        for (auto e = walk.entries.rbegin(); e != walk.entries.rend(); ++e) {
            Graphic& g = *e->graphic;
            if (!g.raycastTarget || !e->blocksRaycasts || !g.IsActiveAndEnabled()) continue;
            const RectTransform* rt = g.GetRectTransform();
            Vec2 local;
            if (rt == nullptr || !rt->ScreenPointToLocalPoint(screen, cam, local) ||
                !rt->LocalRect().Contains(local))
                continue;
            bool masked = false;
            for (int m = e->mask; m >= 0 && !masked; m = walk.masks[static_cast<size_t>(m)].parent)
                masked = !walk.masks[static_cast<size_t>(m)].rect->ContainsScreenPoint(screen, cam);
            if (masked || !g.IsRaycastLocationValid(local)) continue;
            hits.push_back({Handle<Graphic>(&g), Handle<SceneObject>(&g.Owner()),
                            Handle<Canvas>(&canvas), Handle<Camera>(cam), screen});
            if (firstOnly) return;
        }
    }
}

std::optional<UiHit> CanvasSystem::Raycast(Vec2 screen) const {
    Hits(screen, true, hitScratch_);
    if (hitScratch_.empty()) return std::nullopt;
    return hitScratch_.front();
}

SceneObject* CanvasSystem::ClickTargetAt(Vec2 screen) const {
    const std::optional<UiHit> hit = Raycast(screen);
    if (!hit) return nullptr;
    return FindHandler(hit->object.Get(), PointerEventType::PointerClick);
}

bool CanvasSystem::IsPointerOverUi(Vec2 screen) const {
    // The frame's pointer processing has usually hit-tested this very point already.
    const int64_t frame = engine_.Time().frameCount;
    if (frameHit_.frame == frame && frameHit_.screen == screen) {
        const Graphic* g = frameHit_.graphic.Get();
        if (!frameHit_.over || (g != nullptr && g->IsActiveAndEnabled())) return frameHit_.over;
    }
    return Raycast(screen).has_value();
}

// --- Pointer ------------------------------------------------------------------------------------

void CanvasSystem::ProcessPointer() {
    const Input& in = engine_.GetInput();
    if (pressed_) {
        if (pointer_.pointerId >= 0) {
            const Touch* touch = nullptr;
            for (int i = 0; i < in.TouchCount() && touch == nullptr; ++i)
                if (in.GetTouch(i).fingerId == pointer_.pointerId) touch = &in.GetTouch(i);
            if (touch == nullptr) {
                // The finger vanished without an end: no click.
                Release(pointer_.position, true);
            } else if (touch->phase == TouchPhase::Ended) {
                Release(touch->position, false);
            } else if (touch->phase == TouchPhase::Canceled) {
                Release(touch->position, true);
            } else {
                Move(touch->position, true);
            }
        } else if (in.GetMouseButtonUp() || !in.GetMouseButton()) {
            Release(in.MousePosition(), false);
        } else {
            Move(in.MousePosition(), true);
        }
        if (pressed_) return;
    }
    // A new press: the first touch that began this frame (the same finger may lift and land
    // again between two frames), or the mouse while no finger is down.
    for (int i = 0; i < in.TouchCount(); ++i)
        if (in.GetTouch(i).phase == TouchPhase::Began) {
            Press(in.GetTouch(i).fingerId, in.GetTouch(i).position);
            return;
        }
    if (in.TouchCount() == 0 && in.GetMouseButtonDown()) Press(-1, in.MousePosition());
}

void CanvasSystem::UpdateHit(Vec2 position) {
    pointer_.delta = position - pointer_.position;
    pointer_.position = position;
    const std::optional<UiHit> hit = Raycast(position);
    frameHit_ = {engine_.Time().frameCount, position, hit.has_value(),
                 hit ? hit->graphic : Handle<Graphic>()};
    pointer_.currentHit = hit.value_or(UiHit{});
    pointer_.currentHit.screenPosition = position;
}

void CanvasSystem::Press(int pointerId, Vec2 position) {
    pointer_ = PointerEventData{};
    pointer_.pointerId = pointerId;
    pointer_.position = position;
    pointer_.pressPosition = position;
    UpdateHit(position);
    pointer_.pressHit = pointer_.currentHit;
    pressed_ = true;
    SceneObject* over = pointer_.currentHit.object.Get();
    HandleEnterExit(over);

    pointer_.eligibleForClick = true;
    pointer_.useDragThreshold = true;
    SceneObject* pressedObject = ExecuteHierarchy(over, PointerEventType::PointerDown, pointer_);
    // An element that only takes clicks still counts as pressed.
    if (pressedObject == nullptr) pressedObject = FindHandler(over, PointerEventType::PointerClick);
    pointer_.pointerPress = pressedObject;
    pointer_.rawPointerPress = over;
    pointer_.pointerDrag = FindHandler(over, PointerEventType::Drag);
    if (SceneObject* drag = pointer_.pointerDrag.Get())
        Execute(drag, PointerEventType::InitializePotentialDrag, pointer_);
}

void CanvasSystem::Move(Vec2 position, bool drag) {
    UpdateHit(position);
    HandleEnterExit(pointer_.currentHit.object.Get());
    if (!drag || pointer_.delta == Vec2{}) return;
    SceneObject* dragObject = pointer_.pointerDrag.Get();
    if (dragObject == nullptr) return;
    if (!pointer_.dragging) {
        const Vec2 moved = position - pointer_.pressPosition;
        if (pointer_.useDragThreshold && moved.Length() < dragThreshold) return;
        Execute(dragObject, PointerEventType::BeginDrag, pointer_);
        pointer_.dragging = true;
    }
    // A drag takes over from the press: the pressed element is released without a click.
    if (pointer_.pointerPress.Get() != dragObject) {
        Execute(pointer_.pointerPress.Get(), PointerEventType::PointerUp, pointer_);
        pointer_.eligibleForClick = false;
        pointer_.pointerPress.Reset();
        pointer_.rawPointerPress.Reset();
    }
    if (SceneObject* d = pointer_.pointerDrag.Get()) Execute(d, PointerEventType::Drag, pointer_);
}

void CanvasSystem::Release(Vec2 position, bool canceled) {
    UpdateHit(position);
    if (canceled) pointer_.eligibleForClick = false;
    SceneObject* pressedObject = pointer_.pointerPress.Get();
    Execute(pressedObject, PointerEventType::PointerUp, pointer_);
    SceneObject* clickHandler =
        FindHandler(pointer_.currentHit.object.Get(), PointerEventType::PointerClick);
    if (pressedObject != nullptr && pressedObject == clickHandler && pointer_.eligibleForClick &&
        pressedObject->IsAlive())
        Execute(pressedObject, PointerEventType::PointerClick, pointer_);
    pointer_.eligibleForClick = false;
    pointer_.pointerPress.Reset();
    pointer_.rawPointerPress.Reset();
    if (pointer_.dragging)
        if (SceneObject* d = pointer_.pointerDrag.Get())
            Execute(d, PointerEventType::EndDrag, pointer_);
    pointer_.dragging = false;
    pointer_.pointerDrag.Reset();
    // A lifted finger leaves whatever it was over.
    HandleEnterExit(nullptr);
    pressed_ = false;
}

void CanvasSystem::HandleEnterExit(SceneObject* newEnter) {
    SceneObject* oldEnter = pointer_.pointerEnter.Get();
    if (newEnter == oldEnter && newEnter != nullptr) return;
    // The deepest object that both chains share keeps the pointer: it gets neither event.
    SceneObject* common = nullptr;
    if (newEnter != nullptr)
        for (const auto& h : hovered_)
            if (SceneObject* o = h.Get();
                o != nullptr && newEnter->GetNode().IsChildOf(o->GetNode())) {
                common = o;
                break;
            }
    // Exits, innermost first, up to the shared part.
    std::vector<Handle<SceneObject>> kept;
    bool reachedCommon = false;
    for (const auto& h : hovered_) {
        SceneObject* o = h.Get();
        if (o == common && common != nullptr) reachedCommon = true;
        if (reachedCommon) {
            kept.push_back(h);
            continue;
        }
        if (o != nullptr) Execute(o, PointerEventType::PointerExit, pointer_);
    }
    pointer_.pointerEnter = newEnter;
    // Enters, from the outermost new object down to the innermost.
    std::vector<SceneObject*> entered;
    for (SceneObject* o = newEnter; o != nullptr && o != common; o = o->Parent())
        entered.push_back(o);
    hovered_.clear();
    for (SceneObject* o : entered) hovered_.emplace_back(o);
    for (auto& h : kept) hovered_.push_back(h);
    for (auto it = entered.rbegin(); it != entered.rend(); ++it)
        if ((*it)->IsAlive()) Execute(*it, PointerEventType::PointerEnter, pointer_);
}

// --- Drawing ------------------------------------------------------------------------------------

UiDrawList CanvasSystem::BuildDrawList(Canvas& canvas) const {
    UiDrawList list;
    BuildDrawList(canvas, list);
    return list;
}

void CanvasSystem::BuildDrawList(Canvas& canvas, UiDrawList& list) const {
    size_t used = 0;  // items of `list` filled so far; the rest keep their buffers for reuse
    list.canvas = &canvas;
    Camera* cam = canvas.EventCamera();
    list.camera = cam;
    const Node& canvasNode = canvas.GetNode();
    list.canvasToWorld = canvasNode.LocalToWorld();
    const Mat4 worldToCanvas = canvasNode.WorldToLocal();

    Walk& walk = drawWalk_;
    walk.entries.clear();
    walk.masks.clear();
    Collect(canvas, walk);
    UiMesh& mesh = drawMesh_;
    for (const Entry& e : walk.entries) {
        Graphic& g = *e.graphic;
        if (!g.IsActiveAndEnabled()) continue;
        g.BuildMesh(mesh);
        if (mesh.Indices().empty()) continue;
        const Mat4 localToCanvas = worldToCanvas * g.GetNode().LocalToWorld();

        bool clipped = false;
        Rect clip;
        for (int m = e.mask; m >= 0; m = walk.masks[static_cast<size_t>(m)].parent) {
            const RectTransform& mrt = *walk.masks[static_cast<size_t>(m)].rect;
            const Mat4 maskToCanvas = worldToCanvas * mrt.GetNode().LocalToWorld();
            const Rect r = mrt.LocalRect();
            Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
            for (Vec2 p : {Vec2{r.x, r.y}, Vec2{r.x, r.YMax()}, Vec2{r.XMax(), r.y},
                           Vec2{r.XMax(), r.YMax()}}) {
                const Vec3 q = maskToCanvas.MultiplyPoint3x4(Vec3(p));
                lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
                hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
            }
            if (clipped) {
                lo = {std::max(lo.x, clip.x), std::max(lo.y, clip.y)};
                hi = {std::min(hi.x, clip.XMax()), std::min(hi.y, clip.YMax())};
            }
            clip = {lo.x, lo.y, std::max(0.0f, hi.x - lo.x), std::max(0.0f, hi.y - lo.y)};
            clipped = true;
        }
        if (clipped && (clip.width <= 0 || clip.height <= 0)) continue;

        const Color mul = g.tint * Color(1, 1, 1, e.alpha);
        const auto& verts = mesh.Vertices();
        const auto& idx = mesh.Indices();
        for (const UiMesh::Batch& b : mesh.Batches()) {
            if (b.indexCount == 0) continue;
            if (used == list.items.size()) list.items.emplace_back();
            UiDrawItem& item = list.items[used++];
            item.vertices.clear();
            item.indices.clear();
            item.graphic = &g;
            item.localToCanvas = localToCanvas;
            item.texture = b.texture;
            item.font = b.font;
            item.clipped = clipped;
            item.clipRect = clip;
            // Only the vertices this batch uses, renumbered.
            std::vector<int64_t>& remap = remap_;
            remap.assign(verts.size(), -1);
            for (size_t i = b.firstIndex; i < b.firstIndex + b.indexCount; ++i) {
                const uint32_t v = idx[i];
                if (remap[v] < 0) {
                    remap[v] = static_cast<int64_t>(item.vertices.size());
                    UiVertex out = verts[v];
                    out.color = out.color * mul;
                    item.vertices.push_back(out);
                }
                item.indices.push_back(static_cast<uint32_t>(remap[v]));
            }
        }
    }
    list.items.resize(used);
}

}  // namespace engine
