#include <gtest/gtest.h>

#include <string>

#include "content/benches/ShopBench.h"
#include "content/shop/ShopLayout.h"
#include "engine/render/MeshRenderer.h"
#include "lockkey/LockController.h"
#include "shop/ShopFixture.h"

namespace {

namespace lay = content::shop_layout;
using engine::Vec3;

class ShopContentTest : public ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        BuildShop();
    }

    // Where a world point lands in the main camera's viewport (0..1 both ways).
    engine::Vec3 OnScreen(Vec3 world) const { return shop.mainCamera->WorldToViewportPoint(world); }

    void ExpectInShopView(Vec3 world, const char* what) const {
        const Vec3 v = OnScreen(world);
        const float sideTop = lay::kSideViewport.y + lay::kSideViewport.height;
        EXPECT_GT(v.z, 0) << what;
        EXPECT_GT(v.x, 0.03f) << what;
        EXPECT_LT(v.x, 0.97f) << what;
        EXPECT_GT(v.y, sideTop) << what << " is behind the side view";
        EXPECT_LT(v.y, 0.97f) << what;
    }
};

TEST_F(ShopContentTest, ThePlayPlaceShowsTheCounterAboveTheSideView) {
    shop.cameraPlaces->MoveImmediately(0);
    const float headTop = 1.72f;
    ExpectInShopView(lay::kOwnerSpot + Vec3{0, headTop, 0}, "the owner's head");
    ExpectInShopView(lay::kOwnerSpot + Vec3{0, 1.1f, 0}, "the owner's chest");
    ExpectInShopView(lay::kBoxSpot, "the box's spot");
    ExpectInShopView(lay::kBoxSpot + Vec3{0, 0.4f, 0}, "the top of the box");
    ExpectInShopView(lay::kCustomerSpot + Vec3{0, headTop, 0}, "the customer's head");
    // The customer's head does not hide the box.
    const Vec3 head = OnScreen(lay::kCustomerSpot + Vec3{0, 1.5f, 0});
    const Vec3 box = OnScreen(lay::kBoxSpot + Vec3{0, 0.15f, 0});
    EXPECT_GT(box.x - head.x, 0.15f);
}

TEST_F(ShopContentTest, TheTitlePlaceTakesInTheShop) {
    shop.cameraPlaces->MoveImmediately(1);
    // The sign, the pegboard's corners, the inner ends of both shelves, the owner's head and
    // the middle of the counter.
    for (Vec3 point :
         {Vec3{0, 3.1f, lay::kBackZ}, Vec3{-1.2f, 1.3f, lay::kBackZ}, Vec3{1.2f, 2.6f, lay::kBackZ},
          Vec3{-1.4f, 2.2f, lay::kBackZ}, Vec3{1.4f, 1.1f, lay::kBackZ},
          lay::kOwnerSpot + Vec3{0, 1.72f, 0}, Vec3{-1.5f, lay::kCounterTop, lay::kCounterNearZ},
          Vec3{1.5f, lay::kCounterTop, lay::kCounterNearZ}}) {
        const Vec3 v = OnScreen(point);
        EXPECT_GT(v.x, 0.0f);
        EXPECT_LT(v.x, 1.0f);
        EXPECT_GT(v.y, 0.0f);
        EXPECT_LT(v.y, 1.0f);
    }
}

TEST_F(ShopContentTest, TheSideCameraSeesTheLockAndTheKeyButNotTheShop) {
    engine::Camera& side = *shop.sideCamera;
    EXPECT_TRUE(side.orthographic);
    EXPECT_EQ(side.rect, lay::kSideViewport);
    const Vec3 lock = shop.lockPosition->GetNode().Position();
    for (float x : {lay::kSideViewLeft + 0.05f, lay::kSideViewRight - 0.05f, 0.0f}) {
        const Vec3 v = side.WorldToViewportPoint(lock + Vec3{x, lay::kSideViewCentreY, 0});
        EXPECT_GT(v.x, 0.0f);
        EXPECT_LT(v.x, 1.0f);
        EXPECT_NEAR(v.y, 0.5f, 0.01f);
    }
    // The key slides along world x, the lock is turned to meet it.
    EXPECT_NEAR(shop.keyPosition->GetNode().Right().x, 1, 1e-5);
    EXPECT_NEAR(shop.lockPosition->GetNode().Right().x, -1, 1e-5);
    // Nothing of the shop is in the side camera's view (only the side view's own stage, its
    // workbench behind the lock), nor the lock in the main camera's.
    for (engine::MeshRenderer* r : e.FindObjectsOfType<engine::MeshRenderer>()) {
        if (r->Owner().GetNode().IsChildOf(shop.sideView->GetNode())) continue;
        const Vec3 v = side.WorldToViewportPoint(r->Bounds().center);
        EXPECT_FALSE(v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1 && v.z > side.nearClipPlane &&
                     v.z < side.farClipPlane)
            << r->Owner().Name();
    }
    EXPECT_GT(Vec3::Distance(shop.mainCamera->GetNode().Position(), lock),
              shop.mainCamera->farClipPlane);
}

TEST(ShopBench, CustomersComeOpenTheirLocksAndGoAndTheShopChangesItsLook) {
    engine::HeadlessHost host;
    engine::Engine& e = host.GetEngine();
    content::RegisterShopBenchScene(e);
    e.LoadSceneImmediate(content::kShopBenchScene);
    host.RunSeconds(2.6);
    auto* shop = e.FindObjectOfType<ShopController>();
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(shop->CurrentCustomer(), nullptr);
    EXPECT_EQ(shop->CurrentCustomer()->GetNode().LocalPosition(), (Vec3{0, 0, 0}));
    ASSERT_NE(shop->CurrentDoor(), nullptr);
    auto* lock = e.FindObjectOfType<LockController>();
    ASSERT_NE(lock, nullptr);
    int allCorrect = 0;
    lock->delegateOnCorrectAll += [&] { ++allCorrect; };

    // The key is slid in, the lock opens, the box opens, the customer leaves and the shop
    // puts on its second look for the next one.
    engine::SceneObject& anchor = *shop->_mShopAppearancePositionTransform;
    auto secondLook = [&] {
        return anchor.GetNode().ChildCount() == 1 &&
               anchor.GetNode().Child(0).Owner().Name() == "shop_appearance2";
    };
    int frames = 0;
    while (!secondLook() && frames++ < 60 * 15) host.RunFrame();
    ASSERT_TRUE(secondLook());
    // Every pin stood on its line before the key turned.
    EXPECT_GT(allCorrect, 30);
    host.RunSeconds(1.8);
    EXPECT_EQ(e.FindObjectsOfType<CustomerController>().size(), 1u);
}

}  // namespace
