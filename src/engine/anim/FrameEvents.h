#pragma once
// Frame events: a clip names a handler at a time ("DidShow_FrameEvent" at the end of a modal's
// show clip), and when the clip passes that time the handler runs on the components of the
// object that plays the clip.
//
// A component receives frame events by deriving from FrameEventReceiver as well and registering
// its handlers by name in OnCreate:
//
//   class ModalBase : public engine::Component, public engine::FrameEventReceiver {
//   protected:
//       void OnCreate() override {
//           RegisterFrameEvent("DidShow_FrameEvent", [this] { DidShow_FrameEvent(); });
//       }
//       virtual void DidShow_FrameEvent();
//   };
//
// The lambda calls a virtual function, so subclasses override the handler, not the wiring.
// Registration belongs in OnCreate because that step runs for every copy of an object: a copied
// component starts with no handlers (the original's capture its own `this`), and its OnCreate
// registers its own. Every receiver on the object with a handler of that name is called, in
// component order; an event that nobody handles is written to the development log.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class SceneObject;

class FrameEventReceiver {
public:
    FrameEventReceiver() = default;
    FrameEventReceiver(const FrameEventReceiver&) {}
    FrameEventReceiver& operator=(const FrameEventReceiver&) { return *this; }
    virtual ~FrameEventReceiver() = default;

    // Runs every handler registered under `name`; returns how many ran.
    int InvokeFrameEvent(std::string_view name);
    bool HandlesFrameEvent(std::string_view name) const;

protected:
    void RegisterFrameEvent(std::string name, std::function<void()> handler);

private:
    std::vector<std::pair<std::string, std::function<void()>>> frameEvents_;
};

// Delivers a frame event to the receivers among `object`'s components; returns how many handlers
// ran (0 is logged).
int SendFrameEvent(SceneObject& object, std::string_view name);

}  // namespace engine
