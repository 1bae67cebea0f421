#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/kit/Kit.h"
#include "engine/anim/Animator.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "lockkey/CorrectEffectController.h"
#include "lockkey/CorrectLineController.h"
#include "lockkey/CylinderController.h"
#include "lockkey/EmissionAnimationController.h"
#include "lockkey/LockKeyRig.h"
#include "support/FreshStore.h"

namespace {

using engine::Material;

class LockFeedbackTest : public FreshStore {
protected:
    LockKeyRig rig;

    engine::MeshRenderer& Renderer(engine::SceneObject& o) {
        return content::Show(o, engine::MeshBuilder::Box({1, 1, 1}), Material::Create("m"));
    }
};

// --- Emission -----------------------------------------------------------------------------------

TEST_F(LockFeedbackTest, AFlashRisesAndFallsOnceUntilCancelled) {
    engine::SceneObject& o = rig.e.CreateObject("part");
    engine::MeshRenderer& r = Renderer(o);
    auto& flash = o.AddComponent<EmissionAnimationController>();
    flash.Flash(0.3f);
    rig.host.RunSeconds(0.3);
    EXPECT_TRUE(r.GetMaterial()->EmissionEnabled());
    rig.host.RunSeconds(0.4);
    EXPECT_NEAR(flash.Intensity(), 0.7f, 1e-5);
    EXPECT_EQ(r.GetMaterial()->GetColor(Material::kEmissionColorProperty),
              engine::Color::White() * flash.Intensity());
    flash.Flash(0.3f);  // held: nothing new
    rig.host.RunSeconds(0.4);
    EXPECT_NEAR(flash.Intensity(), 0, 1e-5);
    rig.host.RunFrame();
    EXPECT_FALSE(r.GetMaterial()->EmissionEnabled());
    flash.Flash(0.0f);
    rig.host.RunSeconds(0.2);
    EXPECT_EQ(flash.Intensity(), 0);  // still held after it ended

    flash.Cancel();
    EXPECT_FALSE(flash.HoldsSequence());
    flash.Flash(0.0f);
    rig.host.RunSeconds(0.2);
    EXPECT_GT(flash.Intensity(), 0.2f);
    flash.Cancel();
    EXPECT_FALSE(r.GetMaterial()->EmissionEnabled());
    EXPECT_EQ(r.GetMaterial()->GetColor(Material::kEmissionColorProperty), engine::Color::Clear());
}

TEST_F(LockFeedbackTest, CancellingANeverFlashedPartLeavesItsMaterialAlone) {
    engine::SceneObject& o = rig.e.CreateObject("part");
    engine::MeshRenderer& r = Renderer(o);
    r.GetMaterial()->EnableKeyword(Material::kEmissionKeyword);
    r.GetMaterial()->SetColor(Material::kEmissionColorProperty, engine::Color::Red());
    o.AddComponent<EmissionAnimationController>().Cancel();
    EXPECT_TRUE(r.GetMaterial()->EmissionEnabled());
    EXPECT_EQ(r.GetMaterial()->GetColor(Material::kEmissionColorProperty), engine::Color::Red());
}

TEST_F(LockFeedbackTest, APartWithoutARendererNeverFlashes) {
    auto& flash = rig.e.CreateObject("bare").AddComponent<EmissionAnimationController>();
    flash.Flash(0);
    EXPECT_FALSE(flash.HoldsSequence());
}

// --- Correct effect -----------------------------------------------------------------------------

TEST_F(LockFeedbackTest, TheEffectShowsItsChildrenAfterItsDelay) {
    engine::SceneObject& o = rig.e.CreateObject("effect");
    o.SetActive(false);
    engine::SceneObject& a = rig.e.CreateObject("a", &o);
    engine::SceneObject& b = rig.e.CreateObject("b", &o);
    auto& animation = b.AddComponent<engine::Animation>();
    animation.AddClip(std::make_shared<engine::AnimationClip>("Spin", engine::WrapMode::Loop));
    auto& effect = o.AddComponent<CorrectEffectController>();
    o.SetActive(true);
    EXPECT_FALSE(a.ActiveSelf());
    EXPECT_FALSE(b.ActiveSelf());

    effect.Cancel();  // before any show: the children stay as they are
    EXPECT_FALSE(a.ActiveSelf());

    effect.Show(0.3f);
    rig.host.RunSeconds(0.25);
    EXPECT_FALSE(a.ActiveSelf());
    rig.host.RunSeconds(0.1);
    EXPECT_TRUE(a.ActiveSelf());
    EXPECT_TRUE(animation.IsPlaying());
    effect.Cancel();
    EXPECT_FALSE(a.ActiveSelf());
    EXPECT_FALSE(b.ActiveSelf());

    effect.Show(0.3f);
    effect.Cancel();  // a pending show never happens
    rig.host.RunSeconds(0.5);
    EXPECT_FALSE(a.ActiveSelf());
}

TEST_F(LockFeedbackTest, TheShearLineMarkerIsNeverDrawn) {
    rig.Build(2, 6);
    CorrectLineController* line = rig.lock->GetCorrectLineController();
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->_mRenderer->Enabled());
}

// --- Cylinder and door --------------------------------------------------------------------------

TEST_F(LockFeedbackTest, TheCylinderPutsAnObjectWhereItsDummyStood) {
    engine::SceneObject& cylinder = rig.e.CreateObject("cylinder");
    engine::SceneObject& dummy = rig.e.CreateObject("dummy", &cylinder);
    dummy.GetNode().SetLocalPosition({1, 2, 3});
    dummy.GetNode().SetLocalScale({0.1f, 0.1f, 0.1f});
    dummy.GetNode().SetLocalEulerAngles({0, 90, 0});
    dummy.SetLayer(4);
    auto& c = cylinder.AddComponent<CylinderController>();
    c._mDummyKeyTransform = &dummy;
    engine::SceneObject& obj = rig.e.CreateObject("copy");
    engine::SceneObject& child = rig.e.CreateObject("child", &obj);
    obj.SetLayer(content::kVisualizeKeyLayer);
    c.SetVisualizeKeyObject(obj);
    EXPECT_EQ(obj.Parent(), &cylinder);
    EXPECT_EQ(obj.GetNode().LocalPosition(), (engine::Vec3{1, 2, 3}));
    EXPECT_EQ(obj.GetNode().LocalScale(), (engine::Vec3{0.1f, 0.1f, 0.1f}));
    EXPECT_NEAR(obj.GetNode().LocalEulerAngles().y, 90, 1e-3);
    EXPECT_EQ(obj.Layer(), 4);
    EXPECT_EQ(child.Layer(), 4);
    rig.host.RunFrame();
    EXPECT_FALSE(c._mDummyKeyTransform);
}

TEST_F(LockFeedbackTest, ABoxWithoutACorrectCircleIgnoresUnlock) {
    auto& door = rig.e.CreateObject("box").AddComponent<DoorController>();
    door.Unlock();
    EXPECT_EQ(door.GetCylinderController(), nullptr);
    EXPECT_EQ(door.HoleObject(), nullptr);
}

TEST_F(LockFeedbackTest, TheDoorCallsBackOnceAndThenOnlyReleasesCoins) {
    rig.Build(2, 6);
    DoorController& door = *rig.door;
    rig.host.RunFrame();
    EXPECT_FALSE(door._mCorrectCircleObject->ActiveSelf());
    door.Unlock();
    EXPECT_TRUE(door._mCorrectCircleObject->ActiveSelf());

    int opened = 0;
    rig.haptics->calls.clear();
    door.Open([&opened] { ++opened; });
    EXPECT_EQ(rig.haptics->Count(sdk::HapticPattern::NotificationSuccess), 1u);
    rig.host.RunSeconds(0.3);
    EXPECT_EQ(opened, 0);
    rig.host.RunSeconds(0.1);  // the open clip's event at 0.35 s
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(door._mCoinParticle->IsPlaying());
    rig.host.RunSeconds(0.5);
    EXPECT_EQ(door.GetComponent<engine::Animator>(), nullptr);
    const float angle = door.Owner().GetNode().Find("Model/DoorPivot")->LocalEulerAngles().y;
    EXPECT_GT(angle, 60);  // it stays open

    door._mCoinParticle->Stop(true, true);
    door.DidOpenAnimation_FrameEvent();
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(door._mCoinParticle->IsPlaying());
}

TEST_F(LockFeedbackTest, PutDropsTheBoxOntoItsPlace) {
    rig.Build(2, 6);
    rig.host.RunFrame();
    engine::Node& model = *rig.door->Owner().GetNode().Find("Model");
    rig.door->Put();
    rig.host.RunSeconds(0.05);
    EXPECT_GT(model.LocalPosition().y, 0.05f);
    rig.host.RunSeconds(0.5);
    EXPECT_NEAR(model.LocalPosition().y, 0, 1e-5);
}

TEST_F(LockFeedbackTest, TheBoxCreatorMakesBothBoxes) {
    EXPECT_EQ(BoxCreator::TemplatePath(BoxCreator::kType::Box1), "Boxes/box1");
    EXPECT_EQ(BoxCreator::TemplatePath(BoxCreator::kType::Box2), "Boxes/box2");
    auto& creator = *rig.creators->GetComponent<BoxCreator>();
    std::set<std::string> names;
    for (int i = 0; i < 40; ++i) {
        engine::SceneObject& box = creator.Create();
        EXPECT_NE(box.GetComponent<DoorController>(), nullptr);
        EXPECT_NE(box.GetComponent<DoorController>()->GetCylinderController(), nullptr);
        names.insert(box.Name());
    }
    EXPECT_EQ(names, (std::set<std::string>{"box1", "box2"}));
}

}  // namespace
