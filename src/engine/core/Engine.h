#pragma once
// The engine: it owns every scene object, runs the frame loop, loads scenes, keeps the object
// templates and copies objects. One Engine is current at a time (the host's); game code reaches
// it through Engine::Current().
//
// One frame (Tick):
//   input        the host's pointer events become this frame's touches
//   start        OnStart of components that have not started yet
//   fixed steps  zero or more 50 Hz steps: OnFixedUpdate, then the physics hooks
//   update       OnUpdate
//   routines     routines and delayed calls whose wait has ended
//   tweens       the tween hooks
//   late update  OnLateUpdate, then the late hooks (cameras, rendering preparation)
//   end of frame objects destroyed this frame are removed; a requested scene load happens;
//                the installed store (Prefs::Global) is written once if the frame saved to it
//
// Within a phase, components run in creation order.

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace engine {

// The hooks that services (tweens, physics, rendering) attach to the frame loop.
enum class FramePhase { BeginFrame, FixedStep, Tweens, LateUpdate, EndOfFrame };

// An engine-wide service created on first use and destroyed with the engine, newest first.
class Service {
public:
    virtual ~Service() = default;
};

struct InstantiateOptions {
    SceneObject* parent = nullptr;
    // Leaves out the components for which this returns true (e.g. a visual copy of a key
    // without its controller).
    std::function<bool(const Component&)> skipComponent;
};

class Engine {
public:
    using SceneBuilder = std::function<void(Engine&)>;
    using TemplateBuilder = std::function<void(SceneObject& root)>;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* CurrentOrNull();

    // --- Frame loop -----------------------------------------------------------------------------
    // Advances one frame by the host's real delta (seconds).
    void Tick(double realDeltaSeconds);
    const FrameTime& Time() const { return time_; }
    void SetTimeScale(float scale) { time_.timeScale = scale; }
    // Hooks run in registration order within their phase.
    ListenerId AddPhaseHook(FramePhase phase, std::function<void(float deltaTime)> hook);
    void RemovePhaseHook(FramePhase phase, ListenerId id);
    // The host reports the application going to (true) or returning from the background, and on
    // the return how many real seconds it was away. Real time (realtimeSinceStartup, and with it
    // every Stopwatch) counts the time away; game time and unscaled time do not.
    void SetApplicationPaused(bool paused, double secondsAway = 0);
    bool ApplicationPaused() const { return paused_; }
    // The date and time now, local kind: the device's clock (DateTime::Now) unless the host set
    // a clock of its own (the headless host's follows its virtual real time).
    DateTime Now() const;
    void SetDateClock(std::function<DateTime()> clock) { dateClock_ = std::move(clock); }

    // --- Objects --------------------------------------------------------------------------------
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // Destruction happens at the end of the frame; until then the object is present and counted.
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    // A copy of `source` and its whole hierarchy, components included; handles that pointed
    // inside the source hierarchy point to their counterparts in the copy.
    SceneObject& Instantiate(const SceneObject& source, const InstantiateOptions& options = {});
    // The objects of the scene in creation order (templates excluded).
    std::vector<SceneObject*> AllObjects() const;
    size_t ObjectCount() const;

    // --- Look-ups (active objects only, unless said otherwise) ----------------------------------
    SceneObject* FindWithTag(std::string_view tag) const;
    std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) const;
    // By name, or by a path from a root object ("Shop/Counter").
    SceneObject* Find(std::string_view nameOrPath) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : components_)
            if (c->IsAlive() && (includeInactive || c->Owner().ActiveInHierarchy()))
                if (auto* t = ComponentCast<T>(c)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        FindObjectsOfType(out, includeInactive);
        return out;
    }
    // The same into `out` (cleared first), for callers that keep the list's buffer.
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        for (Component* c : components_)
            if (c->IsAlive() && (includeInactive || c->Owner().ActiveInHierarchy()))
                if (auto* t = ComponentCast<T>(c)) out.push_back(t);
    }

    // --- Scenes ---------------------------------------------------------------------------------
    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    // Replaces the current scene at the end of this frame (objects that survive loads stay).
    void LoadScene(std::string_view name);
    // Replaces the current scene now; for hosts starting up and for tests.
    void LoadSceneImmediate(std::string_view name);
    const std::string& CurrentSceneName() const { return currentScene_; }
    Event<const std::string&>& SceneLoaded() { return sceneLoaded_; }
    // How many scene loads have been applied so far.
    uint64_t SceneLoadCount() const { return sceneLoads_; }

    // --- Templates ------------------------------------------------------------------------------
    // Registering a path again replaces its builder for the next load; a tree already built from
    // the old builder is kept (pointers taken from LoadTemplate stay valid), so a template that
    // does not change is registered once, not on every scene load.
    void RegisterTemplate(std::string path, TemplateBuilder builder);
    bool HasTemplate(std::string_view path) const { return templateBuilders_.contains(path); }
    // The stored template, built on first use; nullptr when no template has that path. It is
    // never active: copy it with Instantiate.
    const SceneObject* LoadTemplate(std::string_view path);
    // The registered paths under a folder ("Customers/"), sorted.
    std::vector<std::string> TemplatePaths(std::string_view folder) const;

    // --- Layers ---------------------------------------------------------------------------------
    // Index of a named layer, or -1.
    int NameToLayer(std::string_view name) const;
    const std::string& LayerToName(int layer) const;
    void SetLayerName(int layer, std::string name);

    // --- Services -------------------------------------------------------------------------------
    template <class T>
    T& GetService() {
        const std::type_index key(typeid(T));
        for (auto& [type, service] : services_)
            if (type == key) return static_cast<T&>(*service);
        auto created = std::make_unique<T>(*this);
        T& ref = *created;
        services_.emplace_back(key, std::move(created));
        return ref;
    }

    Input& GetInput() { return input_; }

    // --- Routines (used by Component) -----------------------------------------------------------
    void StartRoutine(Component& owner, Routine routine);
    void StopRoutines(const Component& owner);
    size_t RoutineCount() const { return routines_.size(); }

private:
    friend class SceneObject;
    friend class Component;

    struct RoutineEntry {
        Handle<Component> owner;
        Routine::HandleType coroutine;
    };
    struct PhaseHook {
        ListenerId id;
        std::function<void(float)> hook;
        bool removed = false;  // erased after the phase has run, never while a hook runs
    };

    void RegisterComponent(Component& c);
    void RunCreate(Component& c);
    void RunEnable(Component& c);
    void RunDisable(Component& c);
    void ProcessDestroyQueue();
    void DestroyNow(SceneObject& object);
    void DestroyComponentNow(Component& component);
    void CompactLists();
    static bool Runs(const Component& c);
    void RunPhase(FramePhase phase, float dt);
    void RunRoutines();
    void DropRoutinesOf(const Component* owner);
    SceneObject& CloneTree(const SceneObject& source, SceneObject* parent,
                           std::vector<std::pair<const Object*, Object*>>& remap,
                           std::vector<std::pair<const SceneObject*, SceneObject*>>& pairs);
    void ApplySceneLoad(const std::string& name);

    FrameTime time_;
    double fixedAccumulator_ = 0;
    bool paused_ = false;
    std::function<DateTime()> dateClock_;
    Input input_;

    std::vector<std::unique_ptr<SceneObject>> objects_;  // scene objects, creation order
    std::vector<std::unique_ptr<SceneObject>> templates_;
    std::vector<Component*> components_;  // every live component, creation order
    uint64_t nextComponentOrder_ = 0;
    std::vector<Object*> destroyQueue_;
    bool needsCompaction_ = false;

    std::vector<RoutineEntry> routines_;
    // A list: hooks may add hooks while they run, which must not move the running one.
    std::map<FramePhase, std::list<PhaseHook>> hooks_;
    ListenerId lastHookId_ = 0;

    std::map<std::string, SceneBuilder, std::less<>> scenes_;
    std::string currentScene_;
    std::string pendingScene_;
    bool scenePending_ = false;
    Event<const std::string&> sceneLoaded_;
    uint64_t sceneLoads_ = 0;

    std::map<std::string, TemplateBuilder, std::less<>> templateBuilders_;
    std::map<std::string, SceneObject*, std::less<>> templateCache_;

    std::string layerNames_[32];
    std::vector<std::pair<std::type_index, std::unique_ptr<Service>>> services_;
    Engine* previous_ = nullptr;
};

}  // namespace engine
