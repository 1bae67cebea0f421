#include "shop/ShopController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenSystem.h"
#include "progress/SkinDataReader.h"
#include "progress/SkinTypes.h"
#include "progress/UserDataHelper.h"
#include "util/SceneObjectExtensions.h"

namespace {

void Call(const std::function<void()>& callback) {
    if (callback) callback();
}

}  // namespace

std::string ShopController::AppearancePath(int id) {
    return std::string(kAppearanceFolder) + SkinTypeLowerName(kSkinType::Shop_Appearance) +
           std::to_string(id);
}

void ShopController::OnStart() {
    const int id = UserDataHelper::SelectedSkinId(kSkinType::Shop_Appearance);
    if (std::optional<SkinData> skin = SkinDataReader::GetData(kSkinType::Shop_Appearance, id))
        SetSkin(*skin);
}

void ShopController::AddCustomer(engine::SceneObject& customerObject) {
    engine::Node& node = customerObject.GetNode();
    customerObject.SetParent(_CustomerPositionTransform.Get(), false);
    node.SetLocalPosition({});
    node.SetLocalRotation({});
    node.SetLocalScale(engine::Vec3::One());
    node.SetLocalEulerAngles({0, 0, 0});
    node.SetLocalPosition(node.Forward() * -kCustomerStartDistance);
    _mCurrentCustomerController = customerObject.GetComponent<CustomerController>();
}

void ShopController::EnterCustomer(std::function<void()> callback) {
    CustomerController* customer = _mCurrentCustomerController.Get();
    if (customer == nullptr) {
        engine::LogLine() << "ShopController: EnterCustomer without a customer";
        Call(callback);
        return;
    }
    customer->WalkAnimation();
    engine::TweenSystem::Of(*this)
        .LocalMove(customer->GetNode(), {0, 0, 0}, kEnterSeconds)
        .SetEase(engine::Ease::Linear)
        .OnComplete([callback] { Call(callback); });
}

void ShopController::PutBox(engine::SceneObject& boxObject, std::function<void()> callback) {
    _mCurrentDoorController = boxObject.GetComponent<DoorController>();
    boxObject.SetParent(_mBoxPositionTransform.Get(), false);
    boxObject.GetNode().SetLocalEulerAngles({0, 0, 0});
    boxObject.GetNode().SetLocalPosition({0, 0, 0});
    boxObject.SetActive(false);

    engine::Handle<engine::SceneObject> box = &boxObject;
    auto release = [box, callback] {
        engine::SceneObject* b = box.Get();
        if (b != nullptr) {
            b->SetActive(true);
            if (auto* door = b->GetComponent<DoorController>()) door->Put();
        }
        Call(callback);
    };
    if (CustomerController* customer = _mCurrentCustomerController.Get()) {
        customer->TakeAnimation(std::move(release));
    } else {
        engine::LogLine() << "ShopController: PutBox without a customer";
        release();
    }
}

void ShopController::LeaveCustomer(const std::string& thanksText, std::function<void()> callback) {
    CustomerController* customer = _mCurrentCustomerController.Get();
    engine::SceneObject* box =
        _mCurrentDoorController ? &_mCurrentDoorController->Owner() : nullptr;
    _mCurrentCustomerController.Reset();
    _mCurrentDoorController.Reset();

    auto& tweens = engine::TweenSystem::Of(*this);
    engine::Engine& engine = GetEngine();

    if (customer != nullptr) {
        customer->WalkAnimation();
        engine::Handle<CustomerController> leaving = customer;
        engine::Node& node = customer->GetNode();
        engine::Sequence walk = tweens.NewSequence();
        walk.SetTarget(customer->Owner());
        walk.Append(tweens.Rotate(node, kLeaveEulerAngles, kTurnSeconds))
            .AppendCallback([leaving, thanksText] {
                if (leaving) leaving->ShowThanks(thanksText);
            })
            .Append(tweens.MoveX(node, kLeaveWorldX, kLeaveSeconds).SetEase(engine::Ease::Linear))
            .OnComplete([&engine, leaving] {
                if (leaving) engine.Destroy(leaving->Owner());
            });
    }

    engine::Sequence slide = tweens.NewSequence();
    slide.SetTarget(Owner());
    slide.AppendInterval(kBoxLeaveDelay);
    engine::Handle<engine::SceneObject> carried = box;
    if (box != nullptr) {
        const float to = box->GetNode().Position().x + kBoxLeaveDistance;
        slide.Append(tweens.MoveX(box->GetNode(), to, kLeaveSeconds).SetEase(engine::Ease::Linear));
    } else {
        slide.AppendInterval(kLeaveSeconds);
    }
    slide.OnComplete([&engine, carried, callback] {
        Call(callback);
        if (carried) engine.Destroy(*carried.Get());
    });
}

void ShopController::SetSkin(const SkinData& skinData) {
    engine::SceneObject* anchor = _mShopAppearancePositionTransform.Get();
    if (anchor == nullptr) return;
    SceneObjectExtensions::RemoveAllChildren(*anchor);
    if (skinData.Type != kSkinType::Shop_Appearance) return;
    const std::string path = AppearancePath(skinData.Id);
    const engine::SceneObject* source = GetEngine().LoadTemplate(path);
    if (source == nullptr) {
        engine::LogLine() << "ShopController: no shop appearance '" << path << "'";
        return;
    }
    engine::SceneObject& model = GetEngine().Instantiate(*source);
    model.SetParent(anchor, false);
    model.GetNode().SetLocalPosition({});
    model.GetNode().SetLocalRotation({});
    model.GetNode().SetLocalScale(engine::Vec3::One());
}

engine::Vec3 ShopController::BoxEulerAngles() const {
    const engine::SceneObject* spot = _mBoxPositionTransform.Get();
    return spot != nullptr ? spot->GetNode().EulerAngles() : engine::Vec3{};
}
