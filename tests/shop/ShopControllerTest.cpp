#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/characters/CharacterAnimations.h"
#include "content/shop/ShopLayout.h"
#include "engine/anim/Animator.h"
#include "progress/SkinDataReader.h"
#include "progress/UserDataHelper.h"
#include "shop/PopupTextController.h"
#include "shop/ShopFixture.h"

namespace {

using engine::Vec3;

void ExpectNear(Vec3 a, Vec3 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class ShopControllerTest : public ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        BuildShop();
    }

    engine::SceneObject& NewCustomer() {
        const engine::SceneObject* source = e.LoadTemplate("Customers/man1");
        EXPECT_NE(source, nullptr);
        return e.Instantiate(*source);
    }
};

TEST_F(ShopControllerTest, ACustomerEntersPutsTheBoxDownAndLeavesWithEachCallbackOnce) {
    std::vector<std::string> steps;
    engine::SceneObject& customer = NewCustomer();
    shop.shop->AddCustomer(customer);
    // 40 units behind the spot, facing the counter.
    ExpectNear(customer.GetNode().Position(),
               content::shop_layout::kCustomerSpot + Vec3{0, 0, -40});
    EXPECT_EQ(shop.shop->CurrentCustomer(), customer.GetComponent<CustomerController>());

    shop.shop->EnterCustomer([&] { steps.push_back("entered"); });
    EXPECT_EQ(FramesUntil([&] { return !steps.empty(); }), 48);  // 0.8 s
    ExpectNear(customer.GetNode().Position(), content::shop_layout::kCustomerSpot);

    engine::SceneObject& box = MakeBox();
    shop.shop->PutBox(box, [&] { steps.push_back("put"); });
    EXPECT_FALSE(box.ActiveSelf());  // waiting hidden on the counter
    ExpectNear(box.GetNode().Position(), content::shop_layout::kBoxSpot);
    const int released = FramesUntil([&] { return steps.size() == 2; });
    // The take clip lets go of the box at its release time.
    EXPECT_NEAR(released, content::kTakeReleaseSeconds * 60, 2);
    EXPECT_TRUE(box.ActiveSelf());
    host.RunFrame();
    EXPECT_TRUE(box.GetComponent<engine::Animator>()->IsInState("Put"));

    engine::Handle<engine::SceneObject> leaving = &customer;
    engine::Handle<engine::SceneObject> carried = &box;
    const float boxX = box.GetNode().Position().x;
    shop.shop->LeaveCustomer("<sprite index=3>", [&] { steps.push_back("left"); });
    EXPECT_EQ(shop.shop->CurrentCustomer(), nullptr);
    EXPECT_EQ(shop.shop->CurrentDoor(), nullptr);

    host.RunSeconds(0.2);
    // Turned to walk out along +x, with the thanks bubble above it facing the camera.
    ExpectNear(customer.GetNode().EulerAngles(), {0, 90, 0}, 0.05f);
    auto* thanks = customer.GetComponentInChildren<PopupTextController>();
    ASSERT_NE(thanks, nullptr);
    EXPECT_EQ(thanks->_mText->Text(), "<sprite index=3>");
    ExpectNear(thanks->GetNode().EulerAngles(), {0, 0, 0}, 0.05f);
    EXPECT_NEAR(box.GetNode().Position().x, boxX, 1e-4);  // the box waits 0.2 s

    host.RunSeconds(0.75);
    EXPECT_GT(box.GetNode().Position().x, boxX + 40);
    EXPECT_EQ(steps.size(), 2u);
    const int left = FramesUntil([&] { return steps.size() == 3; });
    EXPECT_EQ(left, 45);  // 1.7 s after the call in all
    EXPECT_FALSE(leaving);
    EXPECT_FALSE(carried);
    host.RunSeconds(2);
    EXPECT_EQ(steps, (std::vector<std::string>{"entered", "put", "left"}));
}

TEST_F(ShopControllerTest, StepsWithoutACustomerStillCallBack) {
    int calls = 0;
    shop.shop->EnterCustomer([&] { ++calls; });
    EXPECT_EQ(calls, 1);
    engine::SceneObject& box = MakeBox();
    shop.shop->PutBox(box, [&] { ++calls; });
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(box.ActiveSelf());
    shop.shop->LeaveCustomer("<sprite index=0>", [&] { ++calls; });
    EXPECT_EQ(FramesUntil([&] { return calls == 3; }), 102);
}

TEST_F(ShopControllerTest, TheSelectedAppearanceIsPutUpAndReplacedBySetSkin) {
    engine::SceneObject& anchor = *shop.shop->_mShopAppearancePositionTransform;
    ASSERT_EQ(anchor.GetNode().ChildCount(), 1u);
    EXPECT_EQ(anchor.GetNode().Child(0).Owner().Name(), "shop_appearance1");

    const auto fifth = SkinDataReader::GetData(kSkinType::Shop_Appearance, 5);
    ASSERT_TRUE(fifth);
    shop.shop->SetSkin(*fifth);
    host.RunFrame();
    ASSERT_EQ(anchor.GetNode().ChildCount(), 1u);
    engine::SceneObject& placed = anchor.GetNode().Child(0).Owner();
    EXPECT_EQ(placed.Name(), "shop_appearance5");
    EXPECT_EQ(placed.GetNode().LocalPosition(), (Vec3{0, 0, 0}));

    // The same skin again: a fresh copy.
    engine::Handle<engine::SceneObject> first = &placed;
    shop.shop->SetSkin(*fifth);
    host.RunFrame();
    EXPECT_FALSE(first);
    ASSERT_EQ(anchor.GetNode().ChildCount(), 1u);
    EXPECT_EQ(anchor.GetNode().Child(0).Owner().Name(), "shop_appearance5");

    // Another kind of skin takes the model away and puts nothing up.
    shop.shop->SetSkin(*SkinDataReader::GetData(kSkinType::Caps, 1));
    host.RunFrame();
    EXPECT_EQ(anchor.GetNode().ChildCount(), 0u);
}

class ShopAppearanceSelectionTest : public ShopFixture,
                                    public ::testing::WithParamInterface<int> {};

TEST_P(ShopAppearanceSelectionTest, TheStoredChoiceIsTheOneOnTheWalls) {
    UserDataHelper::SetSelectedSkinId(kSkinType::Shop_Appearance, GetParam());
    BuildShop();
    engine::SceneObject& anchor = *shop.shop->_mShopAppearancePositionTransform;
    ASSERT_EQ(anchor.GetNode().ChildCount(), 1u);
    EXPECT_EQ(anchor.GetNode().Child(0).Owner().Name(),
              "shop_appearance" + std::to_string(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(EveryAppearance, ShopAppearanceSelectionTest, ::testing::Range(1, 7));

}  // namespace
