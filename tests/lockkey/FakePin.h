#pragma once
// A pin whose correct flag the test sets, so that the lock's counting and events can be driven
// exactly; it records what the lock asked of it.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "lockkey/ILockPinController.h"
#include "lockkey/LockController.h"

class FakePin : public engine::Component, public ILockPinController {
public:
    bool correct = false;
    std::vector<std::string> calls;
    engine::Vec3 breakPosition;

    engine::ListenerId AddDelegateOnCorrect(std::function<void()> handler) override {
        return onCorrect.Add(std::move(handler));
    }
    void RemoveDelegateOnCorrect(engine::ListenerId id) override { onCorrect.Remove(id); }
    bool IsCorrect() const override { return correct; }
    engine::SceneObject& GetGameObject() override { return Owner(); }
    void Setup(engine::SceneObject&, float, float) override { calls.push_back("Setup"); }
    void PrepareOpen() override { calls.push_back("PrepareOpen"); }
    void ResetParent() override { calls.push_back("ResetParent"); }
    void Close() override { calls.push_back("Close"); }
    void BreakForcePinsIfNeed(engine::Vec3 p) override {
        calls.push_back("Break");
        breakPosition = p;
    }
    bool IsAllPinBreaked() const override { return true; }
    void NextPin() override { calls.push_back("NextPin"); }

    // Becomes correct and says so, as a real pin does.
    void BecomeCorrect() {
        onCorrect.Invoke();
        correct = true;
    }

    DelegatePinController onCorrect;
};

// "Test/FakePin": a template of one fake pin.
inline const engine::SceneObject& FakePinTemplate(engine::Engine& e) {
    e.RegisterTemplate("Test/FakePin",
                       [](engine::SceneObject& root) { root.AddComponent<FakePin>(); });
    return *e.LoadTemplate("Test/FakePin");
}
