#include "content/benches/ShopBench.h"

#include <array>
#include <memory>
#include <string>

#include "content/kit/Layers.h"
#include "content/kit/SceneKit.h"
#include "content/lockkey/Templates.h"
#include "content/shop/Shop.h"
#include "content/shop/ShopAppearances.h"
#include "lockkey/BoxCreator.h"
#include "lockkey/DoorController.h"
#include "lockkey/KeyController.h"
#include "lockkey/KeyCreator.h"
#include "lockkey/KeyLockPairing.h"
#include "lockkey/LockController.h"
#include "lockkey/LockCreator.h"
#include "progress/AppData.h"
#include "progress/SkinDataReader.h"

namespace content {

namespace {

constexpr float kWorkSeconds = 1.2f;
constexpr float kSlideSeconds = 1.5f;
constexpr float kBetweenCustomers = 0.4f;
// Screen pixels per world unit of the key's slide (KeyController's 0.003 per pixel).
constexpr float kPixelsPerUnit = 1 / 0.003f;

// Pins and key parts of the locks the bench builds, one after another, as stages 5, 12, 20 and
// 15 have them: from a small lock to the largest with its longest key.
constexpr std::array<std::pair<int, int>, 4> kLocks = {{{4, 6}, {6, 10}, {10, 15}, {8, 10}}};

class ShopBenchDirector : public engine::Component {
public:
    ShopParts parts;

    void VisitHandles(engine::HandleVisitor& v) override { v(_mKey, _mLock, _mDoor); }

protected:
    void OnStart() override { StartRoutine(Loop()); }

private:
    // The customer's box, key and lock, in the play flow's order: the lock learns its pins from
    // the key standing at its correct position, then the key goes back to its start.
    void PrepareKeyAndLock(engine::SceneObject& box, int visit) {
        _mDoor = box.GetComponent<DoorController>();

        engine::SceneObject& keyObject = GetComponent<KeyCreator>()->Create();
        keyObject.SetParent(parts.keyPosition, false);
        _mKey = keyObject.GetComponent<KeyController>();
        engine::SceneObject& lockObject = GetComponent<LockCreator>()->Create();
        lockObject.SetParent(parts.lockPosition, false);
        _mLock = lockObject.GetComponent<LockController>();

        LockController& lock = *_mLock;
        lock.delegateOnCorrectPin += [this] { parts.sideCameraController->Shake(); };
        lock.delegateDidOpenHalf += [this] {
            if (_mDoor) _mDoor->Unlock();
        };
        lock.delegateWillOpenLatterHalf += [this] { parts.sideCameraController->Hide(false); };
        lock.delegateDidOpen += [this] { _mOpened = true; };

        const auto [pins, keyParts] = kLocks[static_cast<size_t>(visit) % kLocks.size()];
        PairKeyAndLock(*_mKey, lock,
                       {.pinCount = pins, .keyPartCount = keyParts, .door = _mDoor.Get()});
    }

    engine::Routine Loop() {
        // Shared with the callbacks, which may outlive this routine when the scene goes.
        auto flag = std::make_shared<bool>(false);
        bool& done = *flag;
        auto Done = [flag] { *flag = true; };
        auto Wait = [flag] { return engine::WaitUntil{[flag] { return *flag; }}; };

        parts.cameraPlaces->MoveImmediately(1);
        done = false;
        parts.cameraPlaces->Move(0, 1.0f, Done);
        co_await Wait();

        for (int visit = 0;; ++visit) {
            // The last customer's key and lock go before the next one comes in, as in the play
            // flow: their colliders must have left the physics world by the time the new lock
            // measures its pins against the new key.
            if (_mKey) GetEngine().Destroy(_mKey->Owner());
            if (_mLock) GetEngine().Destroy(_mLock->Owner());
            engine::SceneObject* customer = parts.humanCreator->Create();
            if (customer == nullptr) co_return;
            parts.shop->AddCustomer(*customer);
            done = false;
            parts.shop->EnterCustomer(Done);
            co_await Wait();

            engine::SceneObject& box = GetComponent<BoxCreator>()->Create();
            PrepareKeyAndLock(box, visit);
            done = false;
            parts.shop->PutBox(box, Done);
            co_await Wait();
            done = false;
            parts.owner->UnlockAnimation(Done);
            co_await Wait();
            co_await engine::WaitSeconds{0.2f};
            done = false;
            parts.sideCameraController->Show(true, Done);
            co_await Wait();

            // A finger slides the key in to where every pin stands on its line.
            co_await engine::WaitSeconds{kWorkSeconds};
            if (!_mKey || !_mLock) co_return;
            const engine::Vec3 finger{540, 500, 0};
            _mKey->TouchStart(finger);
            const float distance = _mKey->CorrectPositionX() - _mKey->GetNode().LocalPosition().x;
            const int steps = static_cast<int>(kSlideSeconds * 60);
            for (int i = 1; i <= steps; ++i) {
                co_await engine::NextFrame{};
                if (!_mKey) co_return;
                _mKey->TouchMove(finger +
                                 engine::Vec3{distance * kPixelsPerUnit * i / steps, 0, 0});
            }
            co_await engine::WaitSeconds{1.0f};
            if (!_mKey) co_return;
            _mKey->CanOpen(true);
            _mKey->FixPosition();
            _mOpened = false;
            _mKey->AutoOpen();
            co_await engine::WaitUntil{[this] { return _mOpened; }};

            parts.owner->UnlockedAnimation();
            if (_mKey && _mDoor && _mDoor->CylinderObject())
                _mKey->SetVisualizeKeyParent(_mDoor->CylinderObject()->Parent());
            done = false;
            if (_mDoor)
                _mDoor->Open(Done);
            else
                done = true;
            co_await Wait();
            // The customer's reaction, as the play flow draws it.
            const int face =
                AppData::GoodEmoji[static_cast<size_t>(visit) % AppData::GoodEmoji.size()];
            parts.shop->LeaveCustomer("<sprite index=" + std::to_string(face) + ">", [] {});
            co_await engine::WaitSeconds{kBetweenCustomers};
            const int next = (visit + 1) % kShopAppearanceCount + 1;
            if (auto skin = SkinDataReader::GetData(kSkinType::Shop_Appearance, next))
                parts.shop->SetSkin(*skin);
        }
    }

    engine::Handle<KeyController> _mKey;
    engine::Handle<LockController> _mLock;
    engine::Handle<DoorController> _mDoor;
    bool _mOpened = false;
};

}  // namespace

void RegisterShopBenchScene(engine::Engine& e) {
    RegisterShopTemplates(e);
    RegisterLockKeyTemplates(e);
    e.RegisterScene(kShopBenchScene, [](engine::Engine& engine) {
        DefineLayers(engine);
        engine::SceneObject& director = engine.CreateObject("ShopBenchDirector");
        director.SetActive(false);  // its parts are bound before its first frame
        director.AddComponent<BoxCreator>();
        FillKeyCreator(director.AddComponent<KeyCreator>());
        FillLockCreator(director.AddComponent<LockCreator>());
        auto& bench = director.AddComponent<ShopBenchDirector>();
        BuildShop(engine, bench.parts);
        bench.parts.sideCameraController->Hide(false);
        director.SetActive(true);
    });
}

}  // namespace content
