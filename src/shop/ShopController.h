#pragma once
// The shop's staging: it brings one customer at a time to the counter, sets the customer's box
// down, sends the customer out with the box, and places the shop's appearance. When each step
// happens is the play flow's business; every step calls its callback once, when it is done.
//
// Timeline of one customer:
//   AddCustomer     the customer is put 40 units behind its spot, facing the spot's forward
//   EnterCustomer   "Walk"; 0.8 s linear to the spot; callback
//   PutBox          the box waits hidden on the counter; the customer's take animation lets go
//                   of it: the box shows, plays "Put"; callback
//   LeaveCustomer   "Walk"; the customer turns to face +x (0.2 s), shows its thanks text and
//                   walks along +x to world x 100 (1.5 s), then is destroyed; the box follows 0.2 s
//                   after the call, sliding 100 units along +x (1.5 s); then callback and the
//                   box is destroyed, 1.7 s after the call.
//
// The appearance: the model "ShopAppearance/shop_appearance" + id under its anchor, the
// selected one from before the first frame, and a fresh copy at every SetSkin.

#include <array>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vec.h"
#include "lockkey/DoorController.h"
#include "progress/SkinData.h"
#include "shop/CustomerController.h"

class ShopController : public engine::Component {
public:
    static constexpr float kCustomerStartDistance = 40.0f;
    static constexpr float kEnterSeconds = 0.8f;
    static constexpr float kTurnSeconds = 0.2f;
    static constexpr float kLeaveSeconds = 1.5f;
    // The customer walks to this world x; the box slides this far along x from where it is.
    static constexpr float kLeaveWorldX = 100.0f;
    static constexpr float kBoxLeaveDistance = 100.0f;
    static constexpr float kBoxLeaveDelay = 0.2f;
    static constexpr engine::Vec3 kLeaveEulerAngles{0, 90, 0};
    static constexpr const char* kAppearanceFolder = "ShopAppearance/";

    // --- Set in the scene ------------------------------------------------------------------
    // Where a customer stands in front of the counter.
    engine::Handle<engine::SceneObject> _CustomerPositionTransform;
    // Where the box is set down on the counter.
    engine::Handle<engine::SceneObject> _mBoxPositionTransform;
    // The anchor of the appearance model.
    engine::Handle<engine::SceneObject> _mShopAppearancePositionTransform;

    void AddCustomer(engine::SceneObject& customerObject);
    void EnterCustomer(std::function<void()> callback);
    void PutBox(engine::SceneObject& boxObject, std::function<void()> callback);
    void LeaveCustomer(const std::string& thanksText, std::function<void()> callback);
    void SetSkin(const SkinData& skinData);
    // World Euler angles of the box's spot.
    engine::Vec3 BoxEulerAngles() const;

    CustomerController* CurrentCustomer() const { return _mCurrentCustomerController.Get(); }
    DoorController* CurrentDoor() const { return _mCurrentDoorController.Get(); }
    // "ShopAppearance/shop_appearance" + id.
    static std::string AppearancePath(int id);

    void VisitHandles(engine::HandleVisitor& v) override {
        v(_CustomerPositionTransform, _mBoxPositionTransform, _mShopAppearancePositionTransform,
          _mCurrentCustomerController, _mCurrentDoorController);
    }

protected:
    void OnStart() override;

private:
    engine::Handle<CustomerController> _mCurrentCustomerController;
    engine::Handle<DoorController> _mCurrentDoorController;
};
