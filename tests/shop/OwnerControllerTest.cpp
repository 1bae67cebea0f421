#include <gtest/gtest.h>

#include <optional>

#include "content/characters/CharacterAnimations.h"
#include "progress/SkinDataReader.h"
#include "progress/UserDataHelper.h"
#include "shop/ShopFixture.h"

namespace {

int ActiveIndex(const std::vector<engine::Handle<engine::SceneObject>>& list) {
    int found = -1;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] && list[i]->ActiveSelf()) {
            if (found >= 0) return -2;  // more than one
            found = static_cast<int>(i);
        }
    return found;
}

class OwnerControllerTest : public ShopFixture {
protected:
    OwnerController& Owner() { return *shop.owner; }
    engine::MeshRenderer& Face() { return *Owner().FaceRenderer; }
    engine::Color SlotColor(size_t slot) { return Face().GetMaterials()[slot]->color; }
    engine::Color SleeveColor() {
        engine::Node* arm = Owner().Owner().GetNode().Find("Model/ArmL");
        return arm->Owner().GetComponent<engine::MeshRenderer>()->GetMaterials()[0]->color;
    }
    static SkinData Skin(kSkinType type, int id) {
        std::optional<SkinData> s = SkinDataReader::GetData(type, id);
        EXPECT_TRUE(s) << SkinTypeName(type) << id;
        return s ? *s : SkinData{};
    }
};

TEST_F(OwnerControllerTest, WearsTheStoredSkinsFromTheFirstFrame) {
    UserDataHelper::SetSelectedSkinId(kSkinType::Caps, 3);
    UserDataHelper::SetSelectedSkinId(kSkinType::Tops, 2);
    UserDataHelper::SetSelectedSkinId(kSkinType::Beards, 5);
    UserDataHelper::SetSelectedSkinId(kSkinType::Hair_Color, 4);
    BuildShop();

    EXPECT_EQ(ActiveIndex(Owner().CapsObjects), 2);
    EXPECT_EQ(ActiveIndex(Owner().TopsObjects), -1);  // a colour top has no object
    EXPECT_EQ(Face().SharedMesh(), Owner().BeardsMeshes[4]);
    EXPECT_EQ(SlotColor(OwnerController::kTopSlot), Skin(kSkinType::Tops, 2).Color);
    EXPECT_EQ(SlotColor(OwnerController::kHairSlot), Skin(kSkinType::Hair_Color, 4).Color);
    // The sleeves wear the top's colour too.
    EXPECT_EQ(SleeveColor(), Skin(kSkinType::Tops, 2).Color);
}

TEST_F(OwnerControllerTest, ADefaultOwnerWearsTheFirstOfEverything) {
    BuildShop();
    EXPECT_EQ(ActiveIndex(Owner().CapsObjects), 0);
    EXPECT_EQ(Face().SharedMesh(), Owner().BeardsMeshes[0]);
    EXPECT_EQ(SlotColor(OwnerController::kTopSlot), Skin(kSkinType::Tops, 1).Color);
    EXPECT_EQ(Owner().CapsObjects.size(), 10u);
    EXPECT_EQ(Owner().TopsObjects.size(), 10u);
    EXPECT_EQ(Owner().BeardsMeshes.size(), 10u);
    // Beards not yet worn are made when first worn, once.
    EXPECT_EQ(Owner().BeardsMeshes[6], nullptr);
    Owner().SetSkin(Skin(kSkinType::Beards, 7));
    ASSERT_NE(Owner().BeardsMeshes[6], nullptr);
    EXPECT_NE(Owner().BeardsMeshes[6], Owner().BeardsMeshes[0]);
    EXPECT_EQ(Face().SharedMesh(), Owner().BeardsMeshes[6]);
    EXPECT_EQ(Owner().BeardMesh(6), Owner().BeardsMeshes[6]);
    EXPECT_EQ(Owner().BeardMesh(10), nullptr);
}

TEST_F(OwnerControllerTest, SkinsChangeAtOnce) {
    BuildShop();
    const engine::Color shirt = SlotColor(OwnerController::kTopSlot);
    // A worn top shows its object and leaves the shirt's colour as it is.
    Owner().SetSkin(Skin(kSkinType::Tops, 8));
    EXPECT_EQ(ActiveIndex(Owner().TopsObjects), 7);
    EXPECT_EQ(SlotColor(OwnerController::kTopSlot), shirt);
    Owner().SetSkin(Skin(kSkinType::Tops, 3));
    EXPECT_EQ(ActiveIndex(Owner().TopsObjects), -1);
    EXPECT_EQ(SlotColor(OwnerController::kTopSlot), Skin(kSkinType::Tops, 3).Color);

    Owner().SetSkin(Skin(kSkinType::Caps, 10));
    EXPECT_EQ(ActiveIndex(Owner().CapsObjects), 9);
    Owner().SetSkin(Skin(kSkinType::Beards, 10));
    EXPECT_EQ(Face().SharedMesh(), Owner().BeardsMeshes[9]);
    // Skins of the shop and of keys are not the owner's.
    Owner().SetSkin(Skin(kSkinType::Shop_Appearance, 2));
    Owner().SetSkin(Skin(kSkinType::Key, 2));
    EXPECT_EQ(ActiveIndex(Owner().CapsObjects), 9);
    EXPECT_EQ(Face().SharedMesh(), Owner().BeardsMeshes[9]);
}

TEST_F(OwnerControllerTest, IdsBeyondTheModelsAndColourlessColourSkinsChangeNothingBroken) {
    BuildShop();
    SkinData cap;
    cap.Type = kSkinType::Caps;
    cap.Id = 11;
    Owner().SetSkin(cap);
    EXPECT_EQ(ActiveIndex(Owner().CapsObjects), -1);  // every cap hidden
    SkinData top;
    top.Type = kSkinType::Tops;
    top.Id = 12;
    Owner().SetSkin(top);
    EXPECT_EQ(ActiveIndex(Owner().TopsObjects), -1);

    const auto mesh = Face().SharedMesh();
    SkinData beard;
    beard.Type = kSkinType::Beards;
    beard.Id = 11;
    Owner().SetSkin(beard);
    EXPECT_EQ(Face().SharedMesh(), mesh);

    const engine::Color hair = SlotColor(OwnerController::kHairSlot);
    SkinData plain;
    plain.Type = kSkinType::Hair_Color;
    plain.Id = 2;
    plain.UseColor = false;
    plain.Color = engine::Color::Red();
    Owner().SetSkin(plain);
    EXPECT_EQ(SlotColor(OwnerController::kHairSlot), hair);
}

TEST_F(OwnerControllerTest, UnlockingCallsBackOnceWhenTheBoxIsInHand) {
    BuildShop();
    int calls = 0;
    Owner().UnlockAnimation([&] { ++calls; });
    const int frames = FramesUntil([&] { return calls > 0; });
    EXPECT_NEAR(frames, content::kUnlockingInHandSeconds * 60, 2);
    auto* animator = Owner().GetAnimator();
    host.RunSeconds(0.2);
    EXPECT_TRUE(animator->IsInState("Working"));
    Owner().UnlockedAnimation();
    host.RunFrame();
    EXPECT_TRUE(animator->IsInState("Unlocked"));
    host.RunSeconds(content::kUnlockedSeconds + 0.1);
    EXPECT_TRUE(animator->IsInState("Idle"));
    // A second pass through the frame event has no callback left to call.
    Owner().DidUnlocking_FrameEvent();
    EXPECT_EQ(calls, 1);
}

}  // namespace
