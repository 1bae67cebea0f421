// The engine: the frame loop and everything an object's life passes through.
//
// Sections, in order:
//   Frame loop   Tick: the phases of one frame, the fixed physics step, deferred destruction
//   Lifecycle    a component's creation and first-frame steps
//   Objects      creating, activating, parenting and destroying scene objects
//   Copies       Instantiate: copying a hierarchy and re-pointing its handles
//   Look-ups     finding objects by name, tag and component type
//   Scenes       registering and loading scenes, objects that survive a load
//   Templates    object templates found by resource path
//   Layers       layer names
//   Routines     routines and delayed calls of components

#include "engine/core/Engine.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"

namespace engine {
namespace {
// Runs a game frame by frame and takes each scene object from creation through copying to removal.
// Removal has two stages: the destroy functions run the callbacks and end an object's life, and
// CompactLists later frees the memory, so pointers and indices held by loops over the lists stay
// valid during a frame. Components sit in one flat list of raw pointers whose order is the calling
// order, while the objects own them. Callbacks may create, destroy or start things at almost any
// point, so loops either fix their length beforehand or deliberately re-read it, and flags are set
// before the callbacks they guard. The pointer below names the engine that Current returns.
Engine* gCurrent = nullptr;
}

// Engines nest: each remembers the one that was current before it and puts it back when destroyed,
// so they must be destroyed in the reverse order of their creation.
Engine::Engine() : previous_(gCurrent) {
    gCurrent = this;
    // The two layers every game has: the default one of new objects and the one of the UI
    // canvases. The game names its own (content/kit/Layers.cpp).
    layerNames_[0] = "Default";
    layerNames_[5] = "UI";
}

Engine::~Engine() {
    // Coroutine frames go before the objects, because their locals may refer to components.
    for (auto& r : routines_)
        if (r.coroutine) r.coroutine.destroy();
    routines_.clear();
    // Every remaining object gets its OnDisable and OnDestroy, as when the application quits.
    for (size_t i = 0; i < objects_.size(); ++i) {
        // The size is re-read on each pass, so an object created by an OnDestroy during this
        // teardown is appended and destroyed too. Only roots are passed on, as DestroyNow takes
        // the whole subtree.
        SceneObject& o = *objects_[i];
        if (o.IsAlive() && o.Parent() == nullptr) DestroyNow(o);
    }
    // The callbacks above may have started new routines, so the list is emptied a second time.
    for (auto& r : routines_)
        if (r.coroutine) r.coroutine.destroy();
    routines_.clear();
    components_.clear();
    objects_.clear();
    templates_.clear();
    while (!services_.empty()) services_.pop_back();
    // Comes last, so that callbacks and service destructors running during the teardown still
    // reach this engine through Current.
    gCurrent = previous_;
}

// Needs a living Engine, as the pointer is not checked; code that may run without one asks
// CurrentOrNull.
Engine& Engine::Current() {
    return *gCurrent;
}
Engine* Engine::CurrentOrNull() {
    return gCurrent;
}

// --- Frame loop ---------------------------------------------------------------------------------

// Whether a started component takes part in the frame's phases: IsActiveAndEnabled, inline, as
// the loops over every component ask it several times a frame.
inline bool Engine::Runs(const Component& c) {
    return c.started_ && c.enabled_ && c.owner_->activeInHierarchy_ && c.IsAlive();
}

void Engine::Tick(double realDeltaSeconds) {
    // Whatever the frame stores is written once, at its end.
    const Prefs::Batch storeWrites(Prefs::Global());
    input_.BeginFrame();

    // Clocks accumulate in double precision so that 60 frames of 1/60 s make exactly 1 s.
    const double unscaled = std::min(realDeltaSeconds, static_cast<double>(time_.maximumDeltaTime));
    // The cap limits how far one long frame can move the game, and with it the number of fixed
    // steps to catch up. Only realtimeSinceStartup receives the uncapped delta.
    const double scaled = unscaled * time_.timeScale;
    time_.unscaledDeltaTime = static_cast<float>(unscaled);
    time_.deltaTime = static_cast<float>(scaled);
    time_.time += scaled;
    time_.unscaledTime += unscaled;
    time_.realtimeSinceStartup += realDeltaSeconds;
    ++time_.frameCount;
    RunPhase(FramePhase::BeginFrame, time_.deltaTime);

    // The size is re-read here, unlike in the later loops, so a component created by another's
    // OnStart can still start in this same frame, before its first OnUpdate.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (!c->started_ && c->created_ && c->IsActiveAndEnabled()) {
            // Set before the call, so that OnStart cannot be run a second time.
            c->started_ = true;
            c->OnStart();
        }
    }

    fixedAccumulator_ += scaled;
    const float frameDelta = time_.deltaTime;
    // The accumulator carries unused time over to the next frame. With a step of 0.02 s and a
    // frame of 0.05 s, two steps run and 0.01 s stays, which gives a fixedStepFraction of 0.5. The
    // epsilon lets a step run when rounding leaves the sum a hair short; the remainder may then be
    // slightly negative, which the clamp below turns into 0.
    while (fixedAccumulator_ >= time_.fixedDeltaTime - kTimeEpsilon) {
        fixedAccumulator_ -= time_.fixedDeltaTime;
        time_.inFixedStep = true;
        // During a step deltaTime reads as the step's length, so code called from OnFixedUpdate
        // gets the right value; the frame's own delta is put back after each step for the phases
        // that follow.
        time_.deltaTime = time_.fixedDeltaTime;
        // The length is fixed before the loop, and the pointer is copied out of the list, because
        // a callback may add components and make the vector reallocate. Destroyed components stay
        // in the list until CompactLists, so the indices do not shift.
        const size_t n = components_.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = components_[i];
            if (Runs(*c)) c->OnFixedUpdate();
        }
        RunPhase(FramePhase::FixedStep, time_.fixedDeltaTime);
        time_.inFixedStep = false;
        time_.deltaTime = frameDelta;
    }
    time_.fixedStepFraction = static_cast<float>(
        std::clamp(fixedAccumulator_ / static_cast<double>(time_.fixedDeltaTime), 0.0, 1.0));

    {
        const size_t n = components_.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = components_[i];
            if (Runs(*c)) c->OnUpdate();
        }
    }
    RunRoutines();
    RunPhase(FramePhase::Tweens, time_.deltaTime);
    {
        const size_t n = components_.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = components_[i];
            if (Runs(*c)) c->OnLateUpdate();
        }
    }
    RunPhase(FramePhase::LateUpdate, time_.deltaTime);

    // The order matters: the queue must be worked through and emptied before CompactLists frees
    // what it points to, and the scene load comes after both, when no component loop is running.
    ProcessDestroyQueue();
    CompactLists();
    if (scenePending_) {
        // Cleared before the load, so that a LoadScene made by the scene's builder is kept and
        // carried out at the end of the next frame.
        scenePending_ = false;
        ApplySceneLoad(pendingScene_);
    }
    RunPhase(FramePhase::EndOfFrame, time_.deltaTime);
}

ListenerId Engine::AddPhaseHook(FramePhase phase, std::function<void(float)> hook) {
    const ListenerId id = ++lastHookId_;
    hooks_[phase].push_back({id, std::move(hook)});
    return id;
}

void Engine::RemovePhaseHook(FramePhase phase, ListenerId id) {
    auto it = hooks_.find(phase);
    if (it == hooks_.end()) return;
    // Only marks the entry, since the hook may be the one running now. RunPhase skips marked hooks
    // and erases them after its pass, so whatever a hook captured lives until then.
    for (auto& h : it->second)
        if (h.id == id) h.removed = true;
}

void Engine::RunPhase(FramePhase phase, float dt) {
    auto it = hooks_.find(phase);
    if (it == hooks_.end()) return;
    auto& list = it->second;
    // The end is checked afresh at each step, so a hook added to this phase by a running hook is
    // called in the same pass.
    for (auto h = list.begin(); h != list.end(); ++h)
        if (!h->removed && h->hook) h->hook(dt);
    std::erase_if(list, [](const PhaseHook& h) { return h.removed; });
}

void Engine::SetApplicationPaused(bool paused, double secondsAway) {
    // A repeated report of the same state is ignored, so time away is added once and components
    // get one call per change.
    if (paused_ == paused) return;
    paused_ = paused;
    if (!paused && secondsAway > 0) time_.realtimeSinceStartup += secondsAway;
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        // Does not ask whether the component has started, so one still waiting for its OnStart is
        // told as well.
        if (c->IsActiveAndEnabled()) c->OnApplicationPause(paused);
    }
}

DateTime Engine::Now() const {
    return dateClock_ ? dateClock_() : DateTime::Now();
}

// --- Lifecycle ----------------------------------------------------------------------------------

void Engine::RegisterComponent(Component& c) {
    c.order_ = nextComponentOrder_++;
    components_.push_back(&c);
}

// The flag is set before the callback here and in the two functions below, so a callback that
// leads back here does not run twice. RunEnable requires a created component, and enabledCalled_
// makes OnEnable and OnDisable strictly alternate: a component that was never enabled gets no
// OnDisable.
void Engine::RunCreate(Component& c) {
    if (c.created_) return;
    c.created_ = true;
    c.OnCreate();
}

void Engine::RunEnable(Component& c) {
    if (c.enabledCalled_ || !c.created_) return;
    c.enabledCalled_ = true;
    c.OnEnable();
}

void Engine::RunDisable(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    c.OnDisable();
}

// --- Objects ------------------------------------------------------------------------------------

SceneObject& Engine::CreateObject(std::string name, SceneObject* parent) {
    auto object = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& ref = *object;
    // A child of a template is a template as well and is stored apart from the scene's objects, so
    // the look-ups and the object count never see it.
    const bool asTemplate = parent != nullptr && parent->isTemplate_;
    ref.isTemplate_ = asTemplate;
    (asTemplate ? templates_ : objects_).push_back(std::move(object));
    if (parent != nullptr) {
        parent->node_.AddChild(ref.node_);
    }
    // Comes after the object has been attached, so its parent is already in place when activation
    // is worked out.
    ref.RefreshActivation();
    return ref;
}

void Engine::Destroy(SceneObject& object) {
    if (object.destroyRequested_ || !object.IsAlive()) return;
    object.destroyRequested_ = true;
    destroyQueue_.push_back(&object);
}

void Engine::Destroy(Component& component) {
    if (component.destroyRequested_ || !component.IsAlive()) return;
    component.destroyRequested_ = true;
    destroyQueue_.push_back(&component);
}

void Engine::ProcessDestroyQueue() {
    // The size is re-read because an OnDestroy may queue further objects, which are then handled
    // in the same pass. If a parent and its child are both queued, destroying the parent ends the
    // child too, and the child's entry is skipped by the IsAlive check.
    for (size_t i = 0; i < destroyQueue_.size(); ++i) {
        Object* o = destroyQueue_[i];
        if (!o->IsAlive()) continue;
        if (auto* so = dynamic_cast<SceneObject*>(o))
            DestroyNow(*so);
        else if (auto* c = dynamic_cast<Component*>(o))
            DestroyComponentNow(*c);
    }
    destroyQueue_.clear();
}

// Works in passes over the subtree, parents before children: first every component is disabled,
// then every one gets OnDestroy and ends, and the objects end last. An OnDestroy can therefore
// still reach the other objects of the subtree. Nothing is freed here; that is left to
// CompactLists.
void Engine::DestroyNow(SceneObject& root) {
    std::vector<SceneObject*> subtree;
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (!o->IsAlive()) continue;
        subtree.push_back(o);
        const auto& kids = o->node_.Children();
        // Children are pushed in reverse so that they are popped in order: for children A and B, B
        // is pushed first and A, with all below it, is visited first.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->Owner());
    }
    for (SceneObject* o : subtree) {
        o->destroyRequested_ = true;
        // Indexed with a re-read size, as a callback may add components to the object.
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            RunDisable(c);
            DropRoutinesOf(&c);
        }
        o->activeInHierarchy_ = false;
    }
    for (SceneObject* o : subtree)
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (!c.IsAlive()) continue;
            // A component whose OnCreate never ran gets no OnDestroy.
            if (c.created_) c.OnDestroy();
            // Catches routines started since the first pass, for instance on this component by the
            // OnDisable of a neighbour on the same object.
            DropRoutinesOf(&c);
            c.EndLife();
        }
    // Done after the callbacks, so they still see the parent. Only the root needs it: links within
    // the subtree vanish with it, but the root's parent may live on.
    root.node_.DetachFromParent();
    for (SceneObject* o : subtree) o->EndLife();
    needsCompaction_ = true;
}

void Engine::DestroyComponentNow(Component& c) {
    RunDisable(c);
    DropRoutinesOf(&c);
    if (c.created_) c.OnDestroy();
    // The object itself may still be active, so OnDestroy can start a routine on this component;
    // the second drop catches it.
    DropRoutinesOf(&c);
    c.EndLife();
    needsCompaction_ = true;
}

// Frees what the destroy functions only marked. It shifts indices, so it must not run inside a
// loop over the component, object or routine lists.
void Engine::CompactLists() {
    // Coroutine frames of dropped routines go first: their locals may refer to components that
    // are about to be freed.
    for (auto& r : routines_)
        if (r.coroutine && !r.owner) {
            r.coroutine.destroy();
            r.coroutine = {};
        }
    std::erase_if(routines_, [](const RoutineEntry& r) { return !r.coroutine; });
    if (!needsCompaction_) return;
    needsCompaction_ = false;
    // Must come before the owning lists are trimmed: the test reads each component, which would be
    // freed memory afterwards.
    std::erase_if(components_, [](Component* c) { return !c->IsAlive(); });
    for (auto& o : objects_) {
        if (!o->IsAlive()) continue;
        std::erase_if(o->components_,
                      [](const std::unique_ptr<Component>& c) { return !c->IsAlive(); });
    }
    std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return !o->IsAlive(); });
}

std::vector<SceneObject*> Engine::AllObjects() const {
    std::vector<SceneObject*> out;
    out.reserve(objects_.size());
    for (const auto& o : objects_)
        if (o->IsAlive()) out.push_back(o.get());
    return out;
}

size_t Engine::ObjectCount() const {
    size_t n = 0;
    for (const auto& o : objects_)
        if (o->IsAlive()) ++n;
    return n;
}

// --- Copies -------------------------------------------------------------------------------------

SceneObject& Engine::CloneTree(const SceneObject& source, SceneObject* parent,
                               std::vector<std::pair<const Object*, Object*>>& remap,
                               std::vector<std::pair<const SceneObject*, SceneObject*>>& pairs) {
    auto object = std::make_unique<SceneObject>(*this, source.name_);
    SceneObject& copy = *object;
    objects_.push_back(std::move(object));
    copy.tag_ = source.tag_;
    copy.layer_ = source.layer_;
    copy.activeSelf_ = source.activeSelf_;
    // Holds the copy's lifecycle back until Instantiate has added the components and re-pointed
    // the handles.
    copy.lifecycleSuspended_ = true;
    copy.node_.localPosition_ = source.node_.localPosition_;
    copy.node_.localRotation_ = source.node_.localRotation_;
    copy.node_.localScale_ = source.node_.localScale_;
    if (parent != nullptr) {
        parent->node_.AddChild(copy.node_);
    }
    remap.emplace_back(&source, &copy);
    pairs.emplace_back(&source, &copy);
    for (const Node* child : source.node_.Children())
        if (child->Owner().IsAlive()) CloneTree(child->Owner(), &copy, remap, pairs);
    return copy;
}

SceneObject& Engine::Instantiate(const SceneObject& source, const InstantiateOptions& options) {
    std::vector<std::pair<const Object*, Object*>> remapList;
    std::vector<std::pair<const SceneObject*, SceneObject*>> pairs;
    // The copy is built without a parent and attached only later, so a target parent inside the
    // source hierarchy does not change the child lists while they are being walked.
    SceneObject& root = CloneTree(source, nullptr, remapList, pairs);

    std::vector<Component*> copies;
    for (auto& [src, dst] : pairs) {
        for (const auto& c : src->components_) {
            if (!c->IsAlive()) continue;
            if (options.skipComponent && options.skipComponent(*c)) continue;
            if (c->cloner_ == nullptr) {
                LogLine() << "Instantiate: a component of '" << src->name_
                          << "' cannot be copied and was left out";
                continue;
            }
            std::unique_ptr<Component> clone = c->cloner_(*c);
            // Passed on so that the copy can itself be instantiated.
            clone->cloner_ = c->cloner_;
            clone->owner_ = dst;
            Component& ref = *clone;
            dst->components_.push_back(std::move(clone));
            RegisterComponent(ref);
            remapList.emplace_back(c.get(), &ref);
            copies.push_back(&ref);
        }
    }

    // Maps each source object and component to its copy. A handle whose target is not in the table
    // keeps its target: this holds for objects outside the hierarchy and also for components that
    // were left out.
    std::unordered_map<const Object*, Object*> remap(remapList.begin(), remapList.end());
    struct Remapper : HandleVisitor {
        const std::unordered_map<const Object*, Object*>* table;
        void Visit(HandleBase& h) override {
            auto it = table->find(h.RawObject());
            if (it != table->end()) h.ResetTo(it->second);
        }
    } remapper;
    remapper.table = &remap;
    // Runs only when every copy exists, so a handle to a component copied later than its holder is
    // found too.
    for (Component* c : copies) c->VisitHandles(remapper);

    if (options.parent != nullptr) {
        options.parent->node_.AddChild(root.node_);
    }
    root.node_.MarkDirty();
    // Lifted for the whole tree before the refresh from the root, so that no part is still held
    // back when activation is worked out.
    for (auto& [src, dst] : pairs) dst->lifecycleSuspended_ = false;
    root.RefreshActivation();
    return root;
}

// --- Look-ups -----------------------------------------------------------------------------------

SceneObject* Engine::FindWithTag(std::string_view tag) const {
    for (const auto& o : objects_)
        if (o->IsAlive() && o->activeInHierarchy_ && o->tag_ == tag) return o.get();
    return nullptr;
}

std::vector<SceneObject*> Engine::FindObjectsWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (const auto& o : objects_)
        if (o->IsAlive() && o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o.get());
    return out;
}

// A plain name matches an object at any depth, the first in creation order. A path starts at a
// root: "Shop/Counter" splits at index 4 into the root "Shop" and the rest "Counter". Roots
// sharing a name are tried in turn until one has an active object at the path.
SceneObject* Engine::Find(std::string_view nameOrPath) const {
    const size_t slash = nameOrPath.find('/');
    if (slash == std::string_view::npos) {
        for (const auto& o : objects_)
            if (o->IsAlive() && o->activeInHierarchy_ && o->name_ == nameOrPath) return o.get();
        return nullptr;
    }
    const std::string_view rootName = nameOrPath.substr(0, slash);
    for (const auto& o : objects_) {
        if (!o->IsAlive() || o->Parent() != nullptr || o->name_ != rootName) continue;
        Node* n = o->node_.Find(nameOrPath.substr(slash + 1));
        if (n != nullptr && n->Owner().activeInHierarchy_) return &n->Owner();
    }
    return nullptr;
}

// --- Scenes -------------------------------------------------------------------------------------

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
    scenes_[std::move(name)] = std::move(builder);
}

bool Engine::HasScene(std::string_view name) const {
    return scenes_.find(name) != scenes_.end();
}

void Engine::LoadScene(std::string_view name) {
    if (!HasScene(name)) {
        LogLine() << "LoadScene: no scene named '" << name << "'";
        return;
    }
    // A later request in the same frame replaces this one; only the last is loaded.
    pendingScene_ = std::string(name);
    scenePending_ = true;
}

void Engine::LoadSceneImmediate(std::string_view name) {
    if (!HasScene(name)) {
        LogLine() << "LoadScene: no scene named '" << name << "'";
        return;
    }
    // Pending destroys are carried out first, because ApplySceneLoad empties the queue without
    // working through it.
    ProcessDestroyQueue();
    CompactLists();
    // Passes an owned copy, since the view may refer to text held by an object that the load
    // frees.
    ApplySceneLoad(std::string(name));
}

void Engine::ApplySceneLoad(const std::string& name) {
    for (size_t i = 0; i < objects_.size(); ++i) {
        SceneObject& o = *objects_[i];
        // Only the root's own flag counts: a child marked to survive still goes with a root that
        // is not.
        if (o.IsAlive() && o.Parent() == nullptr && !o.survivesSceneLoad_) DestroyNow(o);
    }
    destroyQueue_.clear();
    CompactLists();
    currentScene_ = name;
    ++sceneLoads_;
    // A copy, so that a builder which registers its own scene again does not replace the function
    // while it is running.
    const SceneBuilder builder = scenes_.find(name)->second;
    builder(*this);
    // Listeners are told after the scene has been built, whereas the scene's name and the load
    // count are already updated when the builder runs.
    sceneLoaded_.Invoke(currentScene_);
}

// --- Templates ----------------------------------------------------------------------------------

void Engine::RegisterTemplate(std::string path, TemplateBuilder builder) {
    // Must precede the next line, which moves the path away. Only the cache entry goes; the built
    // tree stays in templates_.
    templateCache_.erase(path);
    templateBuilders_[std::move(path)] = std::move(builder);
}

const SceneObject* Engine::LoadTemplate(std::string_view path) {
    if (auto it = templateCache_.find(path); it != templateCache_.end()) return it->second;
    auto builder = templateBuilders_.find(path);
    if (builder == templateBuilders_.end()) return nullptr;
    // The template is named after the last part of its path: "Shop/Counter" gives "Counter", and a
    // path without a slash is used whole.
    const size_t slash = path.rfind('/');
    auto root = std::make_unique<SceneObject>(
        *this, std::string(slash == std::string_view::npos ? path : path.substr(slash + 1)));
    // Set before the builder runs, because CreateObject reads it to make the children templates
    // too.
    root->isTemplate_ = true;
    SceneObject* raw = root.get();
    templates_.push_back(std::move(root));
    builder->second(*raw);
    // Cached only once the builder has returned, so a builder must not load its own path.
    templateCache_.emplace(std::string(path), raw);
    return raw;
}

std::vector<std::string> Engine::TemplatePaths(std::string_view folder) const {
    std::vector<std::string> out;
    // The folder is a plain prefix, so its closing slash matters: "Customers" would also match
    // "CustomersOld/A". A path equal to the prefix is left out, and the map's key order makes the
    // result sorted.
    for (const auto& [path, builder] : templateBuilders_)
        if (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0)
            out.push_back(path);
    return out;
}

// --- Layers -------------------------------------------------------------------------------------

int Engine::NameToLayer(std::string_view name) const {
    // Unnamed layers hold empty names, so an empty query would otherwise match the first of them.
    if (name.empty()) return -1;
    for (int i = 0; i < 32; ++i)
        if (layerNames_[i] == name) return i;
    return -1;
}

const std::string& Engine::LayerToName(int layer) const {
    // Static, because the returned reference must outlive the call.
    static const std::string empty;
    return layer >= 0 && layer < 32 ? layerNames_[layer] : empty;
}

void Engine::SetLayerName(int layer, std::string name) {
    if (layer >= 0 && layer < 32) layerNames_[layer] = std::move(name);
}

// --- Routines -----------------------------------------------------------------------------------

void Engine::StartRoutine(Component& owner, Routine routine) {
    if (routine.Done()) return;
    if (owner.owner_ == nullptr || !owner.Owner().ActiveInHierarchy() || !owner.IsAlive()) {
        LogLine() << "StartRoutine: '" << (owner.owner_ ? owner.Name() : std::string("?"))
                  << "' is inactive; the routine was not started";
        return;
    }
    // Release hands the coroutine frame over to this entry, so from here on the engine must
    // destroy it.
    routines_.push_back({Handle<Component>(&owner), routine.Release()});
}

void Engine::StopRoutines(const Component& owner) {
    DropRoutinesOf(&owner);
}

void Engine::DropRoutinesOf(const Component* owner) {
    // The frame is destroyed later (never while it may be running); clearing the owner is enough
    // for it never to resume.
    for (auto& r : routines_)
        if (r.coroutine && r.owner.Get() == owner) r.owner.Reset();
}

void Engine::RunRoutines() {
    // Routines started during the pass lie beyond this length and are first looked at in the next
    // frame.
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        // Copied out of the entry, because a resumed routine may start another and make the vector
        // reallocate.
        Routine::HandleType h = routines_[i].coroutine;
        if (!h) continue;
        Component* owner = routines_[i].owner.Get();
        // An inactive object ends its routines for good; they do not continue when it becomes
        // active again.
        if (owner == nullptr || !owner->Owner().ActiveInHierarchy()) {
            routines_[i].owner.Reset();
            continue;
        }
        // A routine resumed from a callback (WhenCalled) may have ended there.
        if (h.done()) {
            routines_[i].owner.Reset();
            continue;
        }
        const RoutineWait& w = h.promise().wait;
        // A wait begun in frame 10 is first examined in frame 11, so even a wait of no length
        // lasts until the next frame.
        if (time_.frameCount <= w.sinceFrame) continue;
        bool ready = false;
        switch (w.kind) {
            case RoutineWait::Kind::NextFrame:
                ready = true;
                break;
            case RoutineWait::Kind::GameTime:
                // Game time follows the time scale, so at scale 0 this wait does not advance,
                // while the unscaled clock used below does.
                ready = time_.time >= w.until - kTimeEpsilon;
                break;
            case RoutineWait::Kind::RealTime:
                ready = time_.unscaledTime >= w.until - kTimeEpsilon;
                break;
            case RoutineWait::Kind::Predicate:
                // A wait without a predicate counts as fulfilled.
                ready = !w.predicate || w.predicate();
                break;
        }
        if (!ready) continue;
        h.resume();
        if (h.done()) {
            // Index i is still this entry: new routines are only ever appended.
            routines_[i].owner.Reset();
        }
    }
    // Frames are destroyed only now that none is running. A routine that stops its own component's
    // routines merely loses its owner, runs on to its next suspension and is removed here.
    for (auto& r : routines_)
        if (r.coroutine && !r.owner) {
            r.coroutine.destroy();
            r.coroutine = {};
        }
    std::erase_if(routines_, [](const RoutineEntry& r) { return !r.coroutine; });
}

}  // namespace engine
