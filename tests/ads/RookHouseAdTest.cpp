/*
 * Checks the house-ad slot and the consent link on a canvas under the headless host. A slot picks
 * a clip, sets its title at once and shows its panel only when the video player has prepared the
 * clip; a click then opens the link that goes with it. The consent test taps single characters of
 * a label and reads back the last address opened.
 */
#include "ads/RookHouseAdController.h"

#include <gtest/gtest.h>

#include <set>

#include "ads/RookConsentLink.h"
#include "content/ui/HouseAds.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/device/Application.h"
#include "support/UiSceneFixture.h"

namespace {

class RookHouseAdTest : public UiSceneFixture {
protected:
    // Builds a slot as a scene would, filled with the real house ads before its first frame.
    // Without a player no clip ever becomes ready, which is how the tests get a video that never
    // loads.
    RookHouseAdController& Slot(bool withPlayer = true) {
        engine::SceneObject& o = e.CreateObject("HouseAd", &canvas->Owner());
        o.AddComponent<engine::RectTransform>();
        auto& c = o.AddComponent<RookHouseAdController>();
        if (withPlayer)
            o.AddComponent<engine::VideoPlayer>().targetImage = &o.AddComponent<engine::RawImage>();
        // The panel is a child object, so it can be hidden while the slot itself stays active.
        engine::SceneObject& contents = e.CreateObject("Contents", &o);
        c._mContentsObject = &contents;
        c._mTextTitle = &contents.AddComponent<engine::Label>();
        content::FillHouseAds(c);
        host.RunFrame();
        return c;
    }
};

TEST_F(RookHouseAdTest, ThreeClipsEachShowOverTimeWithTheirOwnTitleAndLink) {
    RookHouseAdController& slot = Slot();
    ASSERT_EQ(slot.VideoClips.size(), 3u);
    EXPECT_FALSE(slot._mContentsObject->ActiveSelf());  // hidden until a video is ready
    std::set<std::string> titles, links;
    // If the draws are even, 40 of them miss one of the three clips with a chance of about 3 *
    // (2/3)^40, less than one in a million.
    for (int i = 0; i < 40; ++i) {
        slot.PlayRandom();
        // The title is set at once, the panel shows once the player has prepared the clip.
        const std::string title = slot._mTextTitle->Text();
        // Titles, links and clips are parallel lists read with the same index.
        EXPECT_EQ(title, slot.Titles[static_cast<size_t>(slot.CurrentVideoIndex())]);
        host.RunFrame();
        EXPECT_TRUE(slot._mContentsObject->ActiveSelf());
        auto* player = slot.Owner().GetComponent<engine::VideoPlayer>();
        EXPECT_TRUE(player->IsPlaying());
        EXPECT_EQ(player->clip, slot.VideoClips[static_cast<size_t>(slot.CurrentVideoIndex())]);
        // The sheet painted on preparing is the one on the surface.
        ASSERT_NE(player->clip->Sheet(), nullptr);
        EXPECT_EQ(slot.Owner().GetComponent<engine::RawImage>()->texture, player->clip->Sheet());
        slot.OnClick();
        titles.insert(title);
        links.insert(engine::Application::LastOpenedUrl());
        slot.Stop();
        EXPECT_FALSE(slot._mContentsObject->ActiveSelf());
    }
    EXPECT_EQ(titles.size(), 3u);
    EXPECT_EQ(links, std::set<std::string>(slot.Links.begin(), slot.Links.end()));
}

TEST_F(RookHouseAdTest, AVideoThatNeverGetsReadyLeavesThePanelHidden) {
    RookHouseAdController& slot = Slot(false);
    slot.PlayRandom();
    host.RunSeconds(1);
    EXPECT_FALSE(slot._mContentsObject->ActiveSelf());
    slot.Titles.clear();  // a list shorter than the clips: nothing is picked
    slot.PlayRandom();
    host.RunFrame();
    EXPECT_FALSE(slot._mContentsObject->ActiveSelf());
}

TEST_F(RookHouseAdTest, TheConsentLinkOpensTheLinkUnderTheFingerAndNothingBesideIt) {
    engine::SceneObject& o = e.CreateObject("Consent", &canvas->Owner());
    o.AddComponent<engine::RectTransform>().SetSizeDelta({1000, 100});
    auto& label = o.AddComponent<engine::Label>();
    label.fontSize = 48;
    label.alignment = engine::TextAlignment::MiddleCenter;
    label.SetText(
        "Read <link=\"https://example.com/a\">this</link> or <link=\"https://example.com/b\">that"
        "</link> first");
    o.AddComponent<RookConsentLink>();
    host.RunFrame();
    // The centre of a character's cell, as a canvas point (the label sits at the centre).
    auto at = [&](int character) {
        return label.Layout().characters[static_cast<size_t>(character)].cell.Center();
    };
    // Opens a marker address first, so that a tap which opens nothing can be told from one that
    // does.
    engine::Application::OpenUrl("https://example.com/none");
    Tap(at(0));  // "R" of Read
    EXPECT_EQ(engine::Application::LastOpenedUrl(), "https://example.com/none");
    Tap(at(6));  // "h" of this
    EXPECT_EQ(engine::Application::LastOpenedUrl(), "https://example.com/a");
    Tap(at(13));  // "h" of that
    EXPECT_EQ(engine::Application::LastOpenedUrl(), "https://example.com/b");
}

}  // namespace
