#include "engine/core/Node.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace engine {

void Node::MarkDirty() {
    // A clean node implies clean ancestors (reading a node reads its parent chain), so a dirty
    // node's descendants are all dirty already.
    if (dirty_) return;
    dirty_ = true;
    ++dirtyMarks_;
    for (Node* c : children_) c->MarkDirty();
}

const Mat4& Node::LocalToWorld() const {
    if (dirty_) {
        const Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
        localToWorld_ = parent_ != nullptr ? parent_->LocalToWorld() * local : local;
        dirty_ = false;
        inverseCurrent_ = false;
        rotationCurrent_ = false;
        ++worldVersion_;
    }
    return localToWorld_;
}

const Mat4& Node::WorldToLocal() const {
    const Mat4& m = LocalToWorld();
    if (!inverseCurrent_) {
        worldToLocal_ = m.Inverse();
        inverseCurrent_ = true;
    }
    return worldToLocal_;
}

void Node::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    MarkDirty();
    Tell(Change::Moved);
}
void Node::SetLocalRotation(Quat q) {
    localRotation_ = q.Normalized();
    MarkDirty();
}
void Node::SetLocalScale(Vec3 s) {
    localScale_ = s;
    MarkDirty();
}

Vec3 Node::Position() const {
    const Mat4& m = LocalToWorld();
    return {m.m[3][0], m.m[3][1], m.m[3][2]};
}

void Node::SetPosition(Vec3 p) {
    SetLocalPosition(parent_ != nullptr ? parent_->InverseTransformPoint(p) : p);
}

Quat Node::Rotation() const {
    if (parent_ == nullptr) return localRotation_;
    // Cleaning the node first ties the cached rotation to the placement's dirty mark: any later
    // change above or here marks the node dirty, and the next read recomputes both.
    LocalToWorld();
    if (!rotationCurrent_) {
        worldRotation_ = (parent_->Rotation() * localRotation_).Normalized();
        rotationCurrent_ = true;
    }
    return worldRotation_;
}

void Node::SetRotation(Quat q) {
    SetLocalRotation(parent_ != nullptr ? parent_->Rotation().Inverse() * q : q);
}

void Node::SetPositionAndRotation(Vec3 p, Quat q) {
    SetPosition(p);
    SetRotation(q);
}

Vec3 Node::LossyScale() const {
    const Vec3 parentScale = parent_ != nullptr ? parent_->LossyScale() : Vec3::One();
    return Vec3::Scale(parentScale, localScale_);
}

void Node::Rotate(Vec3 eulerDegrees) {
    SetLocalRotation(localRotation_ * Quat::Euler(eulerDegrees));
}

void Node::DetachFromParent() {
    if (parent_ == nullptr) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    parent_ = nullptr;
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    for (Node* p = parent; p != nullptr; p = p->parent_)
        if (p == this) return;  // never make a node its own ancestor

    const Vec3 worldPos = Position();
    const Quat worldRot = Rotation();
    const Vec3 worldScale = LossyScale();

    owner_->BeforeReparent();
    DetachFromParent();
    parent_ = parent;
    if (parent_ != nullptr) {
        parent_->children_.push_back(this);
        parent_->Tell(Change::ChildAdded);
    }

    if (worldPositionStays) {
        const Vec3 parentScale = parent_ != nullptr ? parent_->LossyScale() : Vec3::One();
        localPosition_ = parent_ != nullptr ? parent_->InverseTransformPoint(worldPos) : worldPos;
        localRotation_ =
            parent_ != nullptr ? (parent_->Rotation().Inverse() * worldRot).Normalized() : worldRot;
        localScale_ = {parentScale.x != 0 ? worldScale.x / parentScale.x : 0,
                       parentScale.y != 0 ? worldScale.y / parentScale.y : 0,
                       parentScale.z != 0 ? worldScale.z / parentScale.z : 0};
    }
    MarkDirty();
    Tell(Change::Reparented);
    owner_->AfterReparent();
}

Node* Node::Find(std::string_view path) const {
    const Node* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Node* next = nullptr;
        for (const Node* c : current->children_)
            if (c->owner_->Name() == name) {
                next = c;
                break;
            }
        if (next == nullptr) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Node*>(current);
}

size_t Node::ChildCountOfParent() const {
    return parent_ != nullptr ? parent_->children_.size() : 1;
}

int Node::SiblingIndex() const {
    if (parent_ == nullptr) return 0;
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Node::SetSiblingIndex(int index) {
    if (parent_ == nullptr) return;
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

bool Node::IsChildOf(const Node& ancestor) const {
    for (const Node* p = this; p != nullptr; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

}  // namespace engine
