/*
 * Delivers a named frame event to the handlers registered for it. SendFrameEvent walks the
 * object's components, and each receiver runs its matching handlers; the counts add up, and a
 * total of zero is logged.
 */
#include "engine/anim/FrameEvents.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

void FrameEventReceiver::RegisterFrameEvent(std::string name, std::function<void()> handler) {
    // A repeated name does not replace the earlier handler: both run, in the order of
    // registration.
    frameEvents_.emplace_back(std::move(name), std::move(handler));
}

bool FrameEventReceiver::HandlesFrameEvent(std::string_view name) const {
    for (const auto& [n, h] : frameEvents_)
        if (n == name && h) return true;
    return false;
}

int FrameEventReceiver::InvokeFrameEvent(std::string_view name) {
    int ran = 0;
    // The size is read anew each round, so a handler registered under this name during the call
    // runs in it too.
    for (size_t i = 0; i < frameEvents_.size(); ++i) {
        if (frameEvents_[i].first != name || !frameEvents_[i].second) continue;
        // A local copy: a handler that registers more handlers may move the list.
        const std::function<void()> handler = frameEvents_[i].second;
        handler();
        ++ran;
    }
    return ran;
}

int SendFrameEvent(SceneObject& object, std::string_view name) {
    int ran = 0;
    // By index: a handler may add components to the object.
    for (size_t i = 0; i < object.Components().size(); ++i) {
        Component* c = object.Components()[i].get();
        // An earlier handler may have ended this component's life while it is still listed.
        if (!c->IsAlive()) continue;
        if (auto* receiver = ComponentCast<FrameEventReceiver>(c))
            ran += receiver->InvokeFrameEvent(name);
    }
    if (ran == 0)
        LogLine() << "Frame event '" << name << "' has no receiver on '" << object.Name() << "'";
    return ran;
}

}  // namespace engine
