#pragma once
// The lock workbench: one lock with its key in the side view (the top of the screen) and the
// customer's box with the visual copy of the key below it. The finger slides the key; when every
// pin has stood on its shear line for a full second the key turns by itself, the cylinder makes
// its quarter turn and back, the box door opens, and a second later a new lock is built. It is
// for looking at the mechanics and for driving them from tests.
//
//   tumblerden --scene LockBench --pins N --key-parts M [--key-chain Cat]

#include <optional>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "lockkey/DoorController.h"
#include "lockkey/KeyController.h"
#include "lockkey/LockController.h"
#include "progress/AppData.h"
#include "ui/PaxBaseSceneDirector.h"

namespace content {

struct LockBenchOptions {
    int pins = 6;
    int keyParts = 8;
    // Which lock template: fixed pins, variable pins, or either at random.
    std::optional<bool> variablePins = false;
    // Rebuild a fresh lock this long after the door has opened (negative: never).
    float rebuildDelay = 1.0f;
    // A key chain with this treasure as its head hangs from every key.
    std::optional<AppData::kTreasure> keyChain;
};

constexpr const char* kLockBenchScene = "LockBench";

// Registers the scene "LockBench", built with these options, and the templates it uses.
void RegisterLockBenchScene(engine::Engine& engine, LockBenchOptions options = {});

class LockBenchDirector : public PaxLib::PaxBaseSceneDirector {
public:
    LockBenchOptions options;
    engine::Handle<engine::SceneObject> _mSideView;
    engine::Handle<engine::Camera> _mSideCamera;
    engine::Handle<engine::SceneObject> _mBoxPosition;

    // Throws the current lock, key and box away and builds new ones, in the play flow's order.
    void Rebuild();

    KeyController* Key() const { return _mKeyController.Get(); }
    LockController* Lock() const { return _mLockController.Get(); }
    DoorController* Door() const { return _mDoorController.Get(); }
    // How many locks the bench has opened.
    int OpenedCount() const { return _mOpenedCount; }

    void VisitHandles(engine::HandleVisitor& v) override {
        PaxBaseSceneDirector::VisitHandles(v);
        v(_mSideView, _mSideCamera, _mBoxPosition, _mKeyController, _mLockController,
          _mDoorController);
    }

protected:
    void OnStart() override;
    void TouchStart(engine::Vec3 pos, bool onUGUI) override;
    void TouchMove(engine::Vec3 pos, bool onUGUI) override;
    void TouchEnd(engine::Vec3 pos, bool onUGUI) override;

private:
    void OnCorrectAll();
    void OnIncorrect();
    void FrameSideCamera();

    engine::Handle<KeyController> _mKeyController;
    engine::Handle<LockController> _mLockController;
    engine::Handle<DoorController> _mDoorController;
    bool _mIsTouching = false;
    bool _mCanTouch = false;
    double _mCorrectSince = -1;
    int _mOpenedCount = 0;
};

}  // namespace content
