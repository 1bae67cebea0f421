#include <gtest/gtest.h>

#include "content/ui/PlayHud.h"
#include "engine/canvas/Image.h"
#include "play/GuideController.h"
#include "play/PlayHeaderController.h"
#include "play/ProgressController.h"
#include "support/UiSceneFixture.h"

namespace {

class HudTest : public UiSceneFixture {
protected:
    engine::Label& MakeLabel(const char* name) {
        engine::SceneObject& o = e.CreateObject(name, &canvas->Owner());
        o.AddComponent<engine::RectTransform>().SetSizeDelta({600, 120});
        return o.AddComponent<engine::Label>();
    }
    GuideController& MakeGuide(bool needShow) {
        engine::SceneObject& o = e.CreateObject("Guide", &canvas->Owner());
        o.AddComponent<engine::RectTransform>();
        o.AddComponent<engine::Image>();
        engine::SceneObject& hand = e.CreateObject("Hand", &o);
        hand.AddComponent<engine::RectTransform>();
        hand.AddComponent<engine::Image>();
        auto& guide = o.AddComponent<GuideController>();
        guide.Setup(needShow);
        guide.Hide();
        return guide;
    }
    static float Alpha(GuideController& g) {
        return g.Owner().GetNode().Child(0).Owner().GetComponent<engine::Image>()->color.a;
    }
};

TEST_F(HudTest, HeaderShowsLevelAndCoins) {
    auto& header = e.CreateObject("Header").AddComponent<PlayHeaderController>();
    header._mTextStageNo = &MakeLabel("Level");
    header._mHasCoinText = &MakeLabel("Coins");
    header.SetStageNo(1);
    header.SetHasCoin(250, false);
    EXPECT_EQ(header._mTextStageNo->Text(), "LEVEL 1");
    EXPECT_EQ(header._mHasCoinText->Text(), "250");
    header.SetHasCoin(265, true);
    host.RunSeconds(0.5);
    EXPECT_EQ(header._mHasCoinText->Text(), "265");
    header.SetTreasureStageText();
    EXPECT_EQ(header._mTextStageNo->Text(), "TREASURE\nBOX");

    int clicks = 0;
    header.delegateOnDebugLeftClick.Add([&] { ++clicks; });
    header.OnClickLeft_Debug();
    header.OnClickLeft_Debug();
    header.OnClickRight_Debug();  // no callback set: nothing
    EXPECT_EQ(clicks, 2);
}

TEST_F(HudTest, ProgressMarksTurnOnByIndexAndIgnoreOnePastTheEnd) {
    engine::SceneObject& row = e.CreateObject("Progress", &canvas->Owner());
    row.AddComponent<engine::RectTransform>();
    auto& progress = row.AddComponent<ProgressController>();
    progress.TemplateCheckMarkObject = content::kProgressCheckMarkPath;
    progress.Setup(2);
    host.RunFrame();
    progress.Setup(3);
    host.RunFrame();
    ASSERT_EQ(progress._mProgressCheckMarkControllers.size(), 3u);
    EXPECT_EQ(row.GetNode().ChildCount(), 3u);
    progress.On(3);
    progress.On(1);
    host.RunFrame();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(progress._mProgressCheckMarkControllers[static_cast<size_t>(i)]
                      ->GetComponent<engine::Animator>()
                      ->IsInState("On"),
                  i == 1)
            << "mark " << i;
}

TEST_F(HudTest, ATimedShowRunsOnceUntilHidden) {
    GuideController& guide = MakeGuide(true);
    int calls = 0;
    guide.Show(1.0f, [&] { ++calls; });
    host.RunSeconds(0.5);
    guide.Show(1.0f, [&] { calls += 100; });  // dropped
    host.RunSeconds(0.45);
    EXPECT_EQ(calls, 0);
    host.RunSeconds(0.1);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(Alpha(guide), 1);
    guide.Show(1.0f, [&] { calls += 100; });  // the finished show is still recorded
    host.RunSeconds(1.5);
    EXPECT_EQ(calls, 1);

    guide.Hide();
    EXPECT_FLOAT_EQ(Alpha(guide), 0);
    guide.Show(1.0f, [&] { ++calls; });
    host.RunSeconds(0.9);
    EXPECT_EQ(calls, 1);
    host.RunSeconds(0.2);
    EXPECT_EQ(calls, 2);
}

TEST_F(HudTest, HidingCancelsAPendingShow) {
    GuideController& guide = MakeGuide(true);
    int calls = 0;
    guide.Show(1.0f, [&] { ++calls; });
    host.RunSeconds(0.8);
    guide.Hide();
    host.RunSeconds(1.0);
    EXPECT_EQ(calls, 0);
}

TEST_F(HudTest, ASilentGuideStaysInvisibleButItsTimedShowStillCallsBack) {
    GuideController& guide = MakeGuide(false);
    guide.Show();
    EXPECT_FLOAT_EQ(Alpha(guide), 0);
    int calls = 0;
    guide.Show(1.0f, [&] { ++calls; });
    host.RunSeconds(1.1);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(Alpha(guide), 0);
}

// The hand and arrow give way to the finger: clear while it is down, back at the alpha last set
// when it lifts, whatever Show and Hide did meanwhile.
TEST_F(HudTest, AGuideIsClearWhileTheFingerIsDown) {
    struct Case {
        const char* name;
        bool shownBefore;
        int changeWhileDown;  // 0 none, 1 Show(), 2 Hide()
        float alphaAfterLift;
    };
    for (const Case c :
         {Case{"shown", true, 0, 1}, Case{"hidden", false, 0, 0},
          Case{"shown while down", false, 1, 1}, Case{"hidden while down", true, 2, 0}}) {
        GuideController& guide = MakeGuide(true);
        if (c.shownBefore) guide.Show();
        guide.SetFingerDown(true);
        EXPECT_FLOAT_EQ(Alpha(guide), 0) << c.name;
        if (c.changeWhileDown == 1) guide.Show();
        if (c.changeWhileDown == 2) guide.Hide();
        EXPECT_FLOAT_EQ(Alpha(guide), 0) << c.name;
        guide.SetFingerDown(false);
        EXPECT_FLOAT_EQ(Alpha(guide), c.alphaAfterLift) << c.name;
    }
}

}  // namespace

namespace {

TEST_F(HudTest, ThePlayHudBuildsEveryPartAndTheTrapPanelCloses) {
    content::HudParts hud;
    content::BuildPlayHud(e, canvas->Owner(), hud);
    content::BuildTrapPanel(canvas->Owner(), hud);
    ASSERT_TRUE(hud.header && hud.footer && hud.progress && hud.guideVertical &&
                hud.guideHorizontal && hud.orderBubble && hud.reactionText && hud.playUiContainer &&
                hud.breakButton && hud.trapModal);
    hud.progress->Setup(3);
    hud.header->SetStageNo(12);
    hud.trapModal->Show(PaxLib::AdManager::kRectangleLocation::Trap2);
    host.RunFrame();
    EXPECT_FALSE(hud.reactionText->Owner().ActiveSelf());  // hidden until shown
    Tap(CentreOf(Child(hud.trapModal->Owner(), "BtnClose")));
    EXPECT_FALSE(hud.trapModal->Owner().ActiveSelf());
    EXPECT_EQ(hud.header->_mTextStageNo->Text(), "LEVEL 12");
}

}  // namespace
