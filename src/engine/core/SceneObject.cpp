#include "engine/core/SceneObject.h"

#include <memory>

#include "engine/core/Engine.h"

namespace engine {

SceneObject::SceneObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), node_(*this) {}

SceneObject::~SceneObject() = default;

SceneObject* SceneObject::Parent() const {
    return node_.Parent() != nullptr ? &node_.Parent()->Owner() : nullptr;
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    node_.SetParent(parent != nullptr ? &parent->node_ : nullptr, worldPositionStays);
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActivation();
}

bool SceneObject::ComputeActiveInHierarchy() const {
    if (!activeSelf_ || isTemplate_ || !IsAlive() || IsDestroyRequested()) return false;
    const SceneObject* parent = Parent();
    return parent == nullptr || parent->activeInHierarchy_;
}

void SceneObject::RefreshActivation() {
    if (lifecycleSuspended_) return;
    const bool now = ComputeActiveInHierarchy();
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Callbacks may add components or children; walk by index and over a snapshot.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (!c.IsAlive()) continue;
        if (now) {
            if (!c.created_) engine_->RunCreate(c);
            if (c.enabled_ && activeInHierarchy_) engine_->RunEnable(c);
        } else {
            engine_->RunDisable(c);
            engine_->DropRoutinesOf(&c);
        }
    }
    // The snapshot of the children comes from a pool of lists, one per nesting level of
    // activation changes (a callback may activate other trees), that keep their capacity: an
    // object shown or hidden during play allocates nothing.
    static std::vector<std::unique_ptr<std::vector<Node*>>> snapshots;
    static size_t depth = 0;
    if (snapshots.size() <= depth) snapshots.push_back(std::make_unique<std::vector<Node*>>());
    std::vector<Node*>& children = *snapshots[depth];
    children.assign(node_.Children().begin(), node_.Children().end());
    ++depth;
    for (Node* child : children) child->Owner().RefreshActivation();
    --depth;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = this;
    components_.push_back(std::move(component));
    if (isTemplate_) return;
    engine_->RegisterComponent(c);
    if (lifecycleSuspended_ || !activeInHierarchy_) return;
    engine_->RunCreate(c);
    if (c.enabled_ && activeInHierarchy_ && c.IsAlive()) engine_->RunEnable(c);
}

void SceneObject::BeforeReparent() {}

void SceneObject::AfterReparent() {
    RefreshActivation();
}

}  // namespace engine
