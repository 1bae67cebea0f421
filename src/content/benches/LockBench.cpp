#include "content/benches/LockBench.h"

#include <algorithm>

#include "content/kit/Layers.h"
#include "content/kit/Palette.h"
#include "content/kit/SceneKit.h"
#include "content/lockkey/SideView.h"
#include "content/lockkey/Templates.h"
#include "content/shop/Treasures.h"
#include "content/ui/SideViewFrame.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "lockkey/BoxCreator.h"
#include "lockkey/KeyCreator.h"
#include "lockkey/KeyLockPairing.h"
#include "lockkey/LockCreator.h"
#include "util/BehaviourExtensions.h"
#include "util/SceneObjectExtensions.h"

namespace content {
namespace {

using SOE = SceneObjectExtensions;

// The side view stands far from the box, as it does beside the shop.
constexpr engine::Vec3 kSideViewOrigin{40, 0, 0};
// The side view fills the top of the screen, inside its frame, the box view the rest.
constexpr engine::Rect kSideViewport{0.045f, 0.6f, 0.91f, 0.37f};
// All pins correct for this long opens the lock, as in play.
constexpr double kAutoOpenSeconds = 1.0;
// Room around a key chain: beside its handle for the bow and a swing, and below it for the
// chain and its charm.
constexpr float kChainMargin = 0.45f;
constexpr float kChainDrop = 0.95f;

}  // namespace

void LockBenchDirector::OnStart() {
    PaxBaseSceneDirector::OnStart();
    Rebuild();
}

void LockBenchDirector::Rebuild() {
    engine::Engine& e = GetEngine();
    // Destruction waits for the end of the frame; switched off now, the old key's cuts leave the
    // physics world at once, so the new pins' rays cannot find them while they measure.
    auto discard = [&e](engine::SceneObject* o) {
        if (o == nullptr) return;
        o->SetActive(false);
        e.Destroy(*o);
    };
    if (_mKeyController) {
        discard(_mKeyController->VisualizeKeyObject());
        discard(&_mKeyController->Owner());
    }
    if (_mLockController) discard(&_mLockController->Owner());
    if (_mDoorController) discard(&_mDoorController->Owner());
    _mCorrectSince = -1;
    _mIsTouching = false;

    engine::Node* lockAnchor = _mSideView ? _mSideView->GetNode().Find("LockPosition") : nullptr;
    engine::Node* keyAnchor = _mSideView ? _mSideView->GetNode().Find("KeyPosition") : nullptr;
    if (lockAnchor == nullptr || keyAnchor == nullptr || !_mBoxPosition) return;

    auto& creators = Owner();
    auto* boxCreator = creators.GetComponent<BoxCreator>();
    auto* keyCreator = creators.GetComponent<KeyCreator>();
    auto* lockCreator = creators.GetComponent<LockCreator>();

    engine::SceneObject& box = boxCreator->Create();
    box.SetParent(_mBoxPosition.Get(), false);
    _mDoorController = box.GetComponent<DoorController>();

    engine::SceneObject& keyObject = keyCreator->Create();
    keyObject.SetParent(&keyAnchor->Owner(), false);
    _mKeyController = keyObject.GetComponent<KeyController>();

    const engine::SceneObject* lockTemplate =
        options.variablePins.has_value()
            ? e.LoadTemplate(*options.variablePins ? kVariableLockPath : kFixedLockPath)
            : nullptr;
    engine::SceneObject& lockObject =
        lockTemplate != nullptr ? e.Instantiate(*lockTemplate) : lockCreator->Create();
    lockObject.SetParent(&lockAnchor->Owner(), false);
    auto& lock = *lockObject.GetComponent<LockController>();
    _mLockController = &lock;
    lock.delegateOnCorrectAll += [this] { OnCorrectAll(); };
    lock.delegateOnIncorrect += [this](bool) { OnIncorrect(); };
    lock.delegateWillOpen += [this] { _mCanTouch = false; };
    lock.delegateDidOpenHalf += [this] {
        if (_mDoorController) _mDoorController->Unlock();
    };
    lock.delegateDidOpen += [this] {
        ++_mOpenedCount;
        if (_mKeyController && _mDoorController && _mDoorController->CylinderObject())
            _mKeyController->SetVisualizeKeyParent(_mDoorController->CylinderObject()->Parent());
        if (!_mDoorController) return;
        _mDoorController->Open([this] {
            if (options.rebuildDelay >= 0)
                BehaviourExtensions::CallAfter(*this, options.rebuildDelay, [this] { Rebuild(); });
        });
    };

    PairKeyAndLock(*_mKeyController, lock,
                   {.pinCount = std::max(1, options.pins),
                    .keyPartCount = std::max(0, options.keyParts),
                    .door = _mDoorController.Get()});
    if (options.keyChain) HangKeyChain(*_mKeyController, *options.keyChain);

    _mDoorController->Put();
    _mCanTouch = true;
    FrameSideCamera();
}

void LockBenchDirector::FrameSideCamera() {
    if (!_mSideCamera || !_mLockController || !_mKeyController) return;
    // The lock and the stretch before it along which the key slides in; the bow of a fully drawn
    // long key may stand outside the view.
    const engine::Vec3 lock = SOE::GetPosition(_mLockController->Owner());
    const engine::Bounds body =
        _mLockController->_mBodyObject->GetComponent<engine::Renderer>()->Bounds();
    const float right = body.Max().x + 0.15f;
    float left = body.Min().x - std::max(1.1f, 0.8f * _mKeyController->Width());
    float halfHeight = _mLockController->GetSize().y * 0.5f + 0.25f;
    float centreY = body.center.y;
    // A key chain is part of the picture: the whole key's bow and the charm below it.
    if (options.keyChain) {
        if (const engine::SceneObject* handle = _mKeyController->KeyChainHandleObject()) {
            const engine::Vec3 h = handle->GetNode().Position();
            left = std::min(left, h.x - kChainMargin);
            const float top = centreY + halfHeight;
            const float bottom = std::min(centreY - halfHeight, h.y - kChainDrop);
            centreY = (top + bottom) * 0.5f;
            halfHeight = (top - bottom) * 0.5f;
        }
    }
    engine::Camera& camera = *_mSideCamera;
    const float aspect = std::max(0.1f, camera.Aspect());
    const float halfWidth = (right - left) * 0.5f;
    camera.orthographicSize = std::max(halfHeight, halfWidth / aspect);
    camera.GetNode().SetPosition({(left + right) * 0.5f, centreY, lock.z - 6.0f});
}

void LockBenchDirector::OnCorrectAll() {
    if (!_mKeyController || !_mLockController) return;
    const double now = GetEngine().Time().time;
    _mKeyController->CanOpen(true);
    _mLockController->Correct();
    if (_mCorrectSince < 0) _mCorrectSince = now;
    if (now - _mCorrectSince >= kAutoOpenSeconds - engine::kTimeEpsilon) {
        _mCorrectSince = -1;
        _mKeyController->FixPosition();
        _mKeyController->AutoOpen();
    }
}

void LockBenchDirector::OnIncorrect() {
    _mCorrectSince = -1;
    if (_mKeyController) _mKeyController->CanOpen(false);
    if (_mLockController) _mLockController->Incorrect();
}

void LockBenchDirector::TouchStart(engine::Vec3 pos, bool onUGUI) {
    if (!_mCanTouch || onUGUI || !_mKeyController) return;
    _mIsTouching = true;
    _mKeyController->TouchStart(pos);
}

void LockBenchDirector::TouchMove(engine::Vec3 pos, bool) {
    if (!_mCanTouch || !_mIsTouching || !_mKeyController) return;
    _mKeyController->TouchMove(pos);
}

void LockBenchDirector::TouchEnd(engine::Vec3 pos, bool) {
    if (!_mIsTouching) return;
    _mIsTouching = false;
    if (_mKeyController) _mKeyController->TouchEnd(pos);
}

// --- Scene --------------------------------------------------------------------------------------

void RegisterLockBenchScene(engine::Engine& engine, LockBenchOptions options) {
    RegisterLockKeyTemplates(engine);
    RegisterTreasureTemplates(engine);
    engine.RegisterScene(kLockBenchScene, [options](engine::Engine& e) {
        DefineLayers(e);
        e.GetService<engine::RenderSettings>().ambientLight = {0.42f, 0.42f, 0.46f, 1};

        engine::SceneObject& sun = e.CreateObject("Sun");
        sun.GetNode().SetEulerAngles({40, 25, 0});
        auto& light = sun.AddComponent<engine::Light>();
        light.intensity = 0.9f;

        // The box view: a perspective camera on a box standing on a counter.
        engine::Camera& main = AddMainCamera(e);
        main.backgroundColor = palette::kBenchBackground;
        main.fieldOfView = 32;
        // The box stands in the lower part of the screen, below the side view, seen from a
        // little above and to the right so that the key in its door shows.
        main.GetNode().SetPosition({1.12f, 1.42f, -2.5f});
        main.GetNode().SetEulerAngles({17.5f, -24, 0});
        engine::SceneObject& boxPosition = e.CreateObject("BoxPosition");

        // The side view and its camera, drawn over the top of the screen.
        engine::SceneObject& sideView = e.CreateObject("SideView");
        sideView.GetNode().SetPosition(kSideViewOrigin);
        side_view::AddAnchors(e, &sideView, {});
        side_view::AddWorkbench(e, sideView, {});
        engine::SceneObject& sideCameraObject = e.CreateObject("SideCamera");
        auto& sideCamera = sideCameraObject.AddComponent<engine::Camera>();
        sideCamera.orthographic = true;
        sideCamera.rect = kSideViewport;
        sideCamera.depth = 1;
        sideCamera.backgroundColor = palette::kSideViewBackground;

        AddSideViewFrame(AddRootCanvas(e).Owner(), sideCamera);
        engine::SceneObject& director = e.CreateObject("LockBenchDirector");
        director.SetActive(false);  // bind its fields before its creation step runs
        AddControllerCanvas(e, director);
        director.AddComponent<BoxCreator>();
        FillKeyCreator(director.AddComponent<KeyCreator>());
        FillLockCreator(director.AddComponent<LockCreator>());
        auto& bench = director.AddComponent<LockBenchDirector>();
        bench.options = options;
        bench._mSideView = &sideView;
        bench._mSideCamera = &sideCamera;
        bench._mBoxPosition = &boxPosition;
        director.SetActive(true);
    });
}

}  // namespace content
