#pragma once
// The event of a UI control (a button's click, a trigger entry): listeners added at run time,
// plus calls bound to a component's method, the way a scene or template wires a control to the
// controller that owns it. Bound calls survive a copy of the hierarchy and are re-pointed to the
// copy's counterpart of their target; run-time listeners are not copied, as with Event.

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {

template <class... Args>
class UiEvent {
public:
    ListenerId AddListener(std::function<void(Args...)> listener) {
        return listeners_.Add(std::move(listener));
    }
    void RemoveListener(ListenerId id) { listeners_.Remove(id); }
    void RemoveAllListeners() { listeners_.Clear(); }
    size_t ListenerCount() const { return listeners_.Count(); }

    // Binds `method` of `target`. The call is skipped once the target is destroyed.
    template <class T>
    void Bind(T& target, void (T::*method)(Args...)) {
        bound_.push_back({Handle<Component>(&target), [method](Component& c, Args... args) {
                              (static_cast<T&>(c).*method)(args...);
                          }});
    }
    // Binds any call on `target`, which the call receives as its first argument.
    template <class T>
    void Bind(T& target, std::function<void(T&, Args...)> call) {
        bound_.push_back(
            {Handle<Component>(&target), [call = std::move(call)](Component& c, Args... args) {
                 call(static_cast<T&>(c), args...);
             }});
    }
    void UnbindAll() { bound_.clear(); }
    size_t BoundCount() const { return bound_.size(); }

    // Bound calls first, in binding order, then the listeners in the order they were added.
    void Invoke(Args... args) {
        // A call may bind more; those wait for the next invocation.
        const size_t n = bound_.size();
        for (size_t i = 0; i < n && i < bound_.size(); ++i) {
            Component* target = bound_[i].target.Get();
            if (target != nullptr) {
                auto call = bound_[i].call;
                call(*target, args...);
            }
        }
        listeners_.Invoke(args...);
    }

    // The owning component lists these from its VisitHandles.
    void VisitHandles(HandleVisitor& visitor) {
        for (auto& b : bound_) visitor(b.target);
    }

private:
    struct Bound {
        Handle<Component> target;
        std::function<void(Component&, Args...)> call;
    };
    std::vector<Bound> bound_;
    Event<Args...> listeners_;
};

}  // namespace engine
