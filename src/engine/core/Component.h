#pragma once
// A behaviour attached to a scene object. The engine calls its lifecycle steps:
//
//   OnCreate       once, when added to an active object or when its object first becomes active
//   OnEnable       each time it becomes active and enabled
//   OnStart        once, before its first OnUpdate
//   OnFixedUpdate  each 50 Hz physics step
//   OnUpdate       each frame
//   OnLateUpdate   each frame, after every update, routine and tween
//   OnDisable      each time it stops being active and enabled
//   OnDestroy      once, at the end of the frame in which it or its object was destroyed
//   OnApplicationPause(paused) when the application goes to or returns from the background
//
// Within a phase, components are called in creation order, so runs are deterministic.

#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace engine {

class Engine;
class Node;
class Routine;
class SceneObject;

class Component : public Object {
public:
    Component() = default;
    Component(const Component& other) : Object(other), enabled_(other.enabled_) {}
    ~Component() override = default;

    SceneObject& Owner() const { return *owner_; }
    Node& GetNode() const;
    Engine& GetEngine() const;
    const std::string& Name() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Starts a routine owned by this component: it runs at once up to its first wait, then
    // resumes in the frame loop. It is dropped when the component is destroyed or its object is
    // deactivated.
    void StartRoutine(Routine routine);
    void StopAllRoutines();

    // Lists the handles this component holds, so a copy can re-point those inside the copied
    // hierarchy. Override in components that hold handles.
    virtual void VisitHandles(HandleVisitor&) {}

protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnFixedUpdate() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}

private:
    friend class Engine;
    friend class SceneObject;
    using Cloner = std::unique_ptr<Component> (*)(const Component&);

    SceneObject* owner_ = nullptr;
    Cloner cloner_ = nullptr;
    uint64_t order_ = 0;  // creation order, the call order within a phase
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
};

}  // namespace engine
