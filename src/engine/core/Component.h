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

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Engine;
class Node;
class Routine;
class SceneObject;

namespace detail {
// A small number per component class, handed out on first use; 0 is "not known".
uint32_t NextComponentTypeIndex();
template <class T>
uint32_t ComponentTypeIndex() {
    static const uint32_t index = NextComponentTypeIndex();
    return index;
}
}  // namespace detail

class Component : public Object {
public:
    Component() = default;
    Component(const Component& other)
        : Object(other), typeIndex_(other.typeIndex_), enabled_(other.enabled_) {}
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

    template <class T>
    friend T* ComponentCast(Component* c);

    SceneObject* owner_ = nullptr;
    Cloner cloner_ = nullptr;
    uint32_t typeIndex_ = 0;  // of the component's own class, when it was added by type
    uint64_t order_ = 0;      // creation order, the call order within a phase
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
};

// The component as a T (its class, a base class or an interface it implements), or nullptr:
// what dynamic_cast answers, at the cost of a table look-up. The answer depends only on the
// component's own class and T, so the first dynamic_cast for each pair is kept as the offset of
// the T inside the component (or as "not a T"). Look-ups are made from the engine's thread.
template <class T>
T* ComponentCast(Component* c) {
    static_assert(std::is_polymorphic_v<T>);
    if (c == nullptr) return nullptr;
    const uint32_t index = c->typeIndex_;
    if (index == 0) return dynamic_cast<T*>(c);
    if constexpr (std::is_base_of_v<Component, T>) {
        if (index == detail::ComponentTypeIndex<T>()) return static_cast<T*>(c);
        if constexpr (std::is_final_v<T>) return nullptr;
    }
    constexpr int64_t kUnknown = std::numeric_limits<int64_t>::min();
    constexpr int64_t kNotT = std::numeric_limits<int64_t>::max();
    static std::vector<int64_t> offsets;  // by the component's class index
    if (index >= offsets.size()) offsets.resize(index + 1, kUnknown);
    int64_t& offset = offsets[index];
    if (offset == kUnknown) {
        T* t = dynamic_cast<T*>(c);
        offset = t == nullptr ? kNotT
                              : reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c);
    }
    if (offset == kNotT) return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
}
template <class T>
const T* ComponentCast(const Component* c) {
    return ComponentCast<T>(const_cast<Component*>(c));
}

}  // namespace engine
