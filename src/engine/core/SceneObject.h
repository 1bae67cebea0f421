#pragma once
// A scene object: a name, a tag, a layer, an active flag, a Node and an ordered list of
// components. Objects are created and destroyed through the Engine; they refer to each other
// through Handles.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Object.h"

namespace engine {

class Engine;

class SceneObject final : public Object {
public:
    SceneObject(Engine& engine, std::string name);
    ~SceneObject() override;

    // --- Identity -------------------------------------------------------------------------------
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer) {
        if (layer_ == layer) return;
        layer_ = layer;
        ++layerChanges_;
    }
    // Counts the layer changes of all objects, for caches filtered by layer.
    static uint64_t LayerChanges() { return layerChanges_; }

    // --- Activation -----------------------------------------------------------------------------
    bool ActiveSelf() const { return activeSelf_; }
    // Active itself, every ancestor active, and part of the scene (not a stored template).
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // --- Placement ------------------------------------------------------------------------------
    Node& GetNode() { return node_; }
    const Node& GetNode() const { return node_; }
    SceneObject* Parent() const;
    void SetParent(SceneObject* parent, bool worldPositionStays = true);

    // --- Components -----------------------------------------------------------------------------
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        component->typeIndex_ = detail::ComponentTypeIndex<T>();
        if constexpr (std::is_copy_constructible_v<T>) {
            component->cloner_ = [](const Component& c) -> std::unique_ptr<Component> {
                return std::make_unique<T>(static_cast<const T&>(c));
            };
        }
        Attach(std::move(component));
        return ref;
    }

    // The first component of kind T (classes and interfaces alike), or nullptr.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        return out;
    }
    // Searches this object, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const Node* child : node_.Children())
            if (T* t = child->Owner().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o != nullptr; o = o->Parent())
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    // Calls `f(T&)` for each component of kind T, in order, without building a list.
    template <class T, class F>
    void ForEachComponent(F&& f) const {
        for (const auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get())) f(*t);
    }

    // Calls `f(T&)` for each component of kind T on this object and its descendants, in the
    // order of GetComponentsInChildren, without building a list. `f` must not change the tree.
    template <class T, class F>
    void ForEachComponentInChildren(F&& f, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        ForEachComponent<T>(f);
        for (const Node* child : node_.Children())
            child->Owner().ForEachComponentInChildren<T>(f, includeInactive);
    }

    // --- Lifetime -------------------------------------------------------------------------------
    // Keeps this (root) object when another scene is loaded.
    void DontDestroyOnLoad() { survivesSceneLoad_ = true; }
    bool SurvivesSceneLoad() const { return survivesSceneLoad_; }
    bool IsTemplate() const { return isTemplate_; }

    Engine& GetEngine() const { return *engine_; }

private:
    friend class Engine;
    friend class Node;

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        for (const Node* child : node_.Children())
            child->Owner().CollectInChildren(out, includeInactive);
    }

    void Attach(std::unique_ptr<Component> component);
    void BeforeReparent();
    void AfterReparent();
    // Recomputes activeInHierarchy for this subtree and runs the lifecycle steps that follow.
    void RefreshActivation();
    bool ComputeActiveInHierarchy() const;

    static inline uint64_t layerChanges_ = 0;

    Engine* engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool survivesSceneLoad_ = false;
    bool isTemplate_ = false;
    bool lifecycleSuspended_ = false;  // while a copy is being assembled
    Node node_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

}  // namespace engine
