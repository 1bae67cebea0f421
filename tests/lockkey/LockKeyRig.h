#pragma once
// A side view on the headless host for the lock and key tests: the layers and templates of the
// game, the lock and key anchors, a box, and one lock and key built in the play flow's order.

#include <cmath>
#include <string>
#include <vector>

#include "content/kit/Layers.h"
#include "content/lockkey/SideView.h"
#include "content/lockkey/Templates.h"
#include "engine/core/Random.h"
#include "engine/host/headless/HeadlessHost.h"
#include "lockkey/BoxCreator.h"
#include "lockkey/DoorController.h"
#include "lockkey/KeyController.h"
#include "lockkey/KeyCreator.h"
#include "lockkey/KeyLockPairing.h"
#include "lockkey/KeyPartController.h"
#include "lockkey/LockController.h"
#include "lockkey/LockCreator.h"
#include "lockkey/LockPinController.h"
#include "lockkey/LockVariablePinController.h"
#include "sdk/Haptics.h"
#include "support/TestStartup.h"
#include "util/SceneObjectExtensions.h"

class LockKeyRig {
public:
    engine::HeadlessHost host;
    engine::Engine& e = host.GetEngine();
    engine::SceneObject* lockAnchor = nullptr;
    engine::SceneObject* keyAnchor = nullptr;
    engine::SceneObject* boxAnchor = nullptr;
    engine::SceneObject* creators = nullptr;
    KeyController* key = nullptr;
    LockController* lock = nullptr;
    DoorController* door = nullptr;
    KeyCreator* keyCreator = nullptr;
    LockCreator* lockCreator = nullptr;
    std::shared_ptr<sdk::RecordingHaptics> haptics = std::make_shared<sdk::RecordingHaptics>();

    LockKeyRig() {
        content::DefineLayers(e);
        content::RegisterLockKeyTemplates(e);
        const auto anchors = content::side_view::AddAnchors(e, nullptr, {3, 1, 0});
        lockAnchor = anchors.lock;
        keyAnchor = anchors.key;
        boxAnchor = &e.CreateObject("BoxPosition");
        boxAnchor->GetNode().SetPosition({-5, 0, 0});
        creators = &e.CreateObject("Creators");
        creators->AddComponent<BoxCreator>();
        keyCreator = &creators->AddComponent<KeyCreator>();
        content::FillKeyCreator(*keyCreator);
        lockCreator = &creators->AddComponent<LockCreator>();
        content::FillLockCreator(*lockCreator);
        ChangeStartup([&](sdk::StartupDesc& d) { d.services.haptics = haptics; });
    }
    ~LockKeyRig() {
        ChangeStartup([&](sdk::StartupDesc& d) { d.services.haptics = nullptr; });
    }

    // A lock of `pins` pins from `lockPath` and a key of `parts` parts from `keyPath`, with the
    // box of `boxPath`, set up as the play flow does; the key ends at its start position.
    void Build(int pins, int parts, const char* lockPath = content::kFixedLockPath,
               const char* keyPath = content::kKeyTemplatePaths[0],
               const char* boxPath = "Boxes/box1") {
        engine::SceneObject& box = e.Instantiate(*e.LoadTemplate(boxPath));
        box.SetParent(boxAnchor, false);
        door = box.GetComponent<DoorController>();
        engine::SceneObject& k = e.Instantiate(*e.LoadTemplate(keyPath));
        k.SetParent(keyAnchor, false);
        key = k.GetComponent<KeyController>();
        engine::SceneObject& l = e.Instantiate(*e.LoadTemplate(lockPath));
        l.SetParent(lockAnchor, false);
        lock = l.GetComponent<LockController>();
        PairKeyAndLock(*key, *lock, {.pinCount = pins, .keyPartCount = parts, .door = door});
    }

    // As Build, with the templates drawn at random by the game's creators and without a box.
    void BuildRandom(int pins, int parts) {
        engine::SceneObject& k = keyCreator->Create();
        k.SetParent(keyAnchor, false);
        key = k.GetComponent<KeyController>();
        engine::SceneObject& l = lockCreator->Create();
        l.SetParent(lockAnchor, false);
        lock = l.GetComponent<LockController>();
        door = nullptr;
        PairKeyAndLock(*key, *lock, {.pinCount = pins, .keyPartCount = parts});
    }

    // Switches the lock, key and box off at once (so their colliders leave the physics world)
    // and destroys them at the end of the frame.
    void Discard() {
        for (engine::Component* c :
             {static_cast<engine::Component*>(key), static_cast<engine::Component*>(lock),
              static_cast<engine::Component*>(door)}) {
            if (c == nullptr) continue;
            c->Owner().SetActive(false);
            e.Destroy(c->Owner());
        }
        if (key != nullptr && key->VisualizeKeyObject() != nullptr)
            e.Destroy(*key->VisualizeKeyObject());
        key = nullptr;
        lock = nullptr;
        door = nullptr;
    }

    // A fixed-pin lock whose pins are copies of `pinTemplate`, set up with an unbuilt key.
    void BuildWithPins(const engine::SceneObject& pinTemplate, int pins) {
        engine::SceneObject& k = e.Instantiate(*e.LoadTemplate(content::kKeyTemplatePaths[0]));
        k.SetParent(keyAnchor, false);
        key = k.GetComponent<KeyController>();
        engine::SceneObject& l = e.Instantiate(*e.LoadTemplate(content::kFixedLockPath));
        l.SetParent(lockAnchor, false);
        lock = l.GetComponent<LockController>();
        lock->TemplateLockPinObject = &pinTemplate;
        lock->Setup(pins);
        lock->SetKeyController(*key);
    }

    // Slides the key to local x by touch moves of at most `step` pixels, each followed by a
    // frame, as a dragging finger does.
    void SlideTo(float x, float step = 40.0f) {
        engine::Vec3 pos{500, 900, 0};
        key->TouchStart(pos);
        for (int guard = 0; guard < 10000; ++guard) {
            const float current = SceneObjectExtensions::GetLocalPositionX(key->Owner());
            const float pixels = (x - current) / KeyController::kMovePerPixel;
            if (std::fabs(x - current) < 1e-5f) break;
            pos.x += std::fabs(pixels) > step ? std::copysign(step, pixels) : pixels;
            key->TouchMove(pos);
            host.RunFrame();
        }
    }

    std::vector<ILockPinController*> Pins() const { return lock->LockPinControllers(); }
    LockPinController& FixedPin(size_t i) const {
        return dynamic_cast<LockPinController&>(*Pins().at(i));
    }
    int CorrectCount() const { return lock->CorrectPinCount(); }
    float Y(const engine::SceneObject& o) const { return SceneObjectExtensions::GetPositionY(o); }
};
