/*
 * Passes a component's calls on to its owning scene object and that object's engine; the plain
 * forwarding methods dereference the owner, so they need one to be set.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace engine {

uint32_t detail::NextComponentTypeIndex() {
    static uint32_t next = 1;
    return next++;
}

Node& Component::GetNode() const {
    return owner_->GetNode();
}
Engine& Component::GetEngine() const {
    return owner_->GetEngine();
}
const std::string& Component::Name() const {
    return owner_->Name();
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && owner_ != nullptr && owner_->ActiveInHierarchy() && IsAlive();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Without an owner, an active object or created_ set, just the flag changes and no enable or
    // disable step runs.
    if (owner_ == nullptr || !owner_->ActiveInHierarchy() || !created_) return;
    if (enabled)
        owner_->GetEngine().RunEnable(*this);
    else
        owner_->GetEngine().RunDisable(*this);
}

void Component::StartRoutine(Routine routine) {
    GetEngine().StartRoutine(*this, std::move(routine));
}

void Component::StopAllRoutines() {
    GetEngine().StopRoutines(*this);
}

}  // namespace engine
