#pragma once
// The placement of a scene object in the tree: its parent, its children, and its local and
// world position, rotation and scale. World values are derived from the parent chain and cached
// until something above changes.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Mat4.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace engine {

class SceneObject;

class Node {
public:
    explicit Node(SceneObject& owner) : owner_(&owner) {}
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    SceneObject& Owner() const { return *owner_; }

    // --- Tree ---------------------------------------------------------------------------------
    Node* Parent() const { return parent_; }
    // Moves this node under `parent` (nullptr: to the scene root). With worldPositionStays the
    // world placement is kept and the local one recomputed; otherwise the local values are kept.
    void SetParent(Node* parent, bool worldPositionStays = true);
    const std::vector<Node*>& Children() const { return children_; }
    size_t ChildCount() const { return children_.size(); }
    Node& Child(size_t index) const { return *children_.at(index); }
    // A descendant by a relative path of names ("Canvas/ViewArea"); inactive ones included.
    Node* Find(std::string_view path) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(static_cast<int>(ChildCountOfParent()) - 1); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const Node& ancestor) const;

    // --- Local placement ------------------------------------------------------------------------
    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p);
    Quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quat q);
    Vec3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s);

    // --- World placement ------------------------------------------------------------------------
    Vec3 Position() const;
    void SetPosition(Vec3 p);
    Quat Rotation() const;
    void SetRotation(Quat q);
    Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
    // The world scale, ignoring any shear a rotated parent introduces.
    Vec3 LossyScale() const;
    void SetPositionAndRotation(Vec3 p, Quat q);

    const Mat4& LocalToWorld() const;
    // Counts the recomputations of LocalToWorld: a cache of something placed by this node is
    // current while the node is clean and the count is the one it was made at.
    bool WorldDirty() const { return dirty_; }
    uint32_t WorldVersion() const { return worldVersion_; }
    // Counts, over all nodes, the times a clean node was marked dirty: while it stands still no
    // node has moved since.
    static uint64_t DirtyMarks() { return dirtyMarks_; }
    // The inverse of LocalToWorld, computed once per placement and kept until the node moves.
    const Mat4& WorldToLocal() const;
    Vec3 TransformPoint(Vec3 p) const { return LocalToWorld().MultiplyPoint3x4(p); }
    Vec3 InverseTransformPoint(Vec3 p) const { return WorldToLocal().MultiplyPoint3x4(p); }
    Vec3 TransformDirection(Vec3 d) const { return Rotation() * d; }
    Vec3 Right() const { return Rotation() * Vec3::Right(); }
    Vec3 Up() const { return Rotation() * Vec3::Up(); }
    Vec3 Forward() const { return Rotation() * Vec3::Forward(); }

    // --- Watching ---------------------------------------------------------------------------
    // A layer above may keep a layout over some nodes (the UI's rectangles). It marks those
    // nodes watched and installs one hook, which is told when a watched node's local position
    // or parent changes, or when a node is added to a watched node's children, whoever makes
    // the change.
    enum class Change { Moved, Reparented, ChildAdded };
    using ChangeHook = void (*)(Node& node, Change change);
    static void SetChangeHook(ChangeHook hook) { changeHook_ = hook; }
    void SetWatched(bool watched) { watched_ = watched; }
    bool Watched() const { return watched_; }

    // Turns the node by Euler angles in degrees (Z, then X, then Y), in its own local space:
    // the turn is applied after the current local rotation, so the axes are the node's own.
    void Rotate(Vec3 eulerDegrees);

private:
    friend class SceneObject;
    friend class Engine;
    void MarkDirty();
    void Tell(Change change) {
        if (watched_ && changeHook_ != nullptr) changeHook_(*this, change);
    }
    // Adds `child` at the end of the children and tells the watcher (the engine's own way of
    // parenting new objects and copies).
    void AddChild(Node& child) {
        child.parent_ = this;
        children_.push_back(&child);
        Tell(Change::ChildAdded);
    }
    size_t ChildCountOfParent() const;
    void DetachFromParent();

    SceneObject* owner_;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::One();
    mutable Mat4 localToWorld_;
    // The world rotation and the inverse placement, derived from the placement on demand: each
    // is current while its flag is set, and both flags fall when LocalToWorld is recomputed.
    mutable Mat4 worldToLocal_;
    mutable Quat worldRotation_;
    mutable bool inverseCurrent_ = false;
    mutable bool rotationCurrent_ = false;
    mutable bool dirty_ = true;
    bool watched_ = false;
    static inline ChangeHook changeHook_ = nullptr;
    mutable uint32_t worldVersion_ = 0;
    static inline uint64_t dirtyMarks_ = 0;
};

}  // namespace engine
