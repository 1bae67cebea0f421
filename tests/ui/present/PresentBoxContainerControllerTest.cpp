/*
 * Runs the coin reward scene from its hidden state through the opening box and the coin count to
 * the continue button. The fixture builds the object tree by hand, assigns the controller's fields
 * while the root is inactive, and only then activates it and runs a frame. The test is one
 * timeline: each RunSeconds adds to the time since Show, so its steps depend on their order.
 */
#include "ui/present/PresentBoxContainerController.h"

#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/render/MeshRenderer.h"
#include "support/UiSceneFixture.h"

namespace {

class PresentBoxContainerControllerTest : public UiSceneFixture {
protected:
    void SetUp() override {
        UiSceneFixture::SetUp();
        engine::SceneObject& root = e.CreateObject("PresentBoxContainer");
        // Keeps the controller from starting up before its fields are assigned; the matching
        // SetActive(true) has to stay after the last assignment.
        root.SetActive(false);
        c = &root.AddComponent<PresentBoxContainerController>();
        c->_mBgRenderer = &e.CreateObject("Bg", &root).AddComponent<engine::MeshRenderer>();
        engine::SceneObject& container = e.CreateObject("Box", &root);
        c->_mPresentBoxContainerObject = &container;
        engine::SceneObject& box = e.CreateObject("Present", &container);
        // The test looks for this clip by the name "open", so the two names must agree.
        auto clip = std::make_shared<engine::AnimationClip>("open");
        clip->AnimateLocalScale("", {{0, engine::Vec3::One()}, {0.3f, engine::Vec3(1, 0.5f, 1)}});
        auto& animation = box.AddComponent<engine::Animation>();
        animation.AddClip(clip);
        // With automatic play off, a playing clip after Show proves that Show started it.
        animation.SetPlayAutomatically(false);
        c->_mPresentBoxObject = &box;
        c->_mParticleSystem =
            &e.CreateObject("Particles", &root).AddComponent<engine::ParticleSystem>();
        c->_mCanvas = canvas;
        engine::SceneObject& earn = e.CreateObject("Earn", &canvas->Owner());
        earn.AddComponent<engine::RectTransform>();
        c->_mEarnCoinObjectContainer = &earn;
        auto label = [&](const char* name, engine::SceneObject* parent) {
            engine::SceneObject& o = e.CreateObject(name, parent);
            o.AddComponent<engine::RectTransform>();
            return &o.AddComponent<engine::Label>();
        };
        c->_mTextEarnCoin = label("EarnCoin", &earn);
        c->_mTextHasCoin = label("HasCoin", &canvas->Owner());
        c->_mTextContinue = label("Continue", &canvas->Owner());
        c->delegateOnContinue.Add([this] { ++continues; });
        root.SetActive(true);
        host.RunFrame();
    }
    PresentBoxContainerController* c = nullptr;
    int continues = 0;
};

TEST_F(PresentBoxContainerControllerTest, ShowOpensTheBoxThenCountsTheCoinsThenOffersToGoOn) {
    EXPECT_FALSE(c->_mBgRenderer->Enabled());
    EXPECT_FALSE(canvas->Owner().ActiveSelf());
    EXPECT_FALSE(c->_mPresentBoxContainerObject->ActiveSelf());
    EXPECT_FALSE(c->_mTextContinue->Owner().ActiveSelf());
    // A click before Show must not reach the delegate.
    c->OnClickContinue();
    EXPECT_EQ(continues, 0);

    c->Show(120, 300);
    EXPECT_TRUE(c->_mBgRenderer->Enabled());
    EXPECT_TRUE(canvas->Owner().ActiveSelf());
    EXPECT_TRUE(c->_mPresentBoxObject->GetComponent<engine::Animation>()->IsPlaying("open"));
    // The second argument is the balance with the earned coins included, so the count starts from
    // 300 - 120 = 180.
    EXPECT_EQ(c->_mTextHasCoin->Text(), "180");
    EXPECT_FALSE(c->_mEarnCoinObjectContainer->ActiveSelf());
    host.RunSeconds(0.45);
    EXPECT_TRUE(c->_mEarnCoinObjectContainer->ActiveSelf());
    // Now 0.95 s after Show: both counts have ended, but the continue label waits until some point
    // before 1.05 s.
    host.RunSeconds(0.5);
    EXPECT_EQ(c->_mTextEarnCoin->Text(), "120");
    EXPECT_EQ(c->_mTextHasCoin->Text(), "300");
    EXPECT_FALSE(c->_mTextContinue->Owner().ActiveSelf());
    host.RunSeconds(0.1);
    ASSERT_TRUE(c->_mTextContinue->Owner().ActiveSelf());
    c->OnClickContinue();
    // The first click uses up the offer, so the second must not raise the delegate again.
    c->OnClickContinue();
    EXPECT_EQ(continues, 1);
    EXPECT_FALSE(c->_mTextContinue->Owner().ActiveSelf());
}

}  // namespace
