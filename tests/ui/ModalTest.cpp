#include <gtest/gtest.h>

#include <memory>

#include "content/ui/ModalTemplates.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "play/GameOverModal.h"
#include "play/PauseModal.h"
#include "play/TitleModal.h"
#include "progress/SkinDataReader.h"
#include "progress/UserDataHelper.h"
#include "progress/paxlib/UserDataHelper.h"
#include "support/UiSceneFixture.h"
#include "ui/BtnToggleView.h"
#include "ui/PaxAppealAnimation.h"
#include "ui/PaxBtnAnimation.h"
#include "ui/SoundManager.h"

namespace {

using engine::Vec2;

class ModalTest : public UiSceneFixture {
protected:
    TitleModal& OpenTitle() {
        TitleModal* title =
            templates->CreateModal<TitleModal>(AppData::kModalType::Title, modalField);
        EXPECT_NE(title, nullptr);
        title->OnStart.Add([this] { ++starts; });
        title->Show();
        return *title;
    }
    int starts = 0;
    const Vec2 kStartPoint{0, -100};  // on the full-screen start button, away from the rest
};

// A button that can be seen takes a tap: one during the entry animation acts when it ends, once,
// and a second tap during the entry adds nothing.
TEST_F(ModalTest, ATapDuringTheEntryAnimationActsWhenItEnds) {
    TitleModal& title = OpenTitle();
    host.RunFrames(3);
    Tap(kStartPoint);
    Tap(kStartPoint);
    EXPECT_EQ(starts, 0);
    EXPECT_FALSE(title.UserInteractionEnabled());
    host.RunSeconds(0.3);
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(title.UserInteractionEnabled());  // the start switched it off
    Tap(kStartPoint);
    EXPECT_EQ(starts, 1);
}

// Without a tap during the entry nothing acts at its end.
TEST_F(ModalTest, AnEntryWithoutATapActsOnNothing) {
    TitleModal& title = OpenTitle();
    host.RunSeconds(0.5);
    EXPECT_EQ(starts, 0);
    EXPECT_TRUE(title.UserInteractionEnabled());
    Tap(kStartPoint);
    EXPECT_EQ(starts, 1);
}

TEST_F(ModalTest, StartTappedTwiceRaisesOnStartOnce) {
    OpenTitle();
    host.RunSeconds(0.5);
    Tap(kStartPoint);
    Tap(kStartPoint);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(haptics->Count(sdk::HapticPattern::Selection), 1u);
}

TEST_F(ModalTest, HideRunsItsCallbackOnceAfterTheExitAnimationThenTheModalIsGone) {
    TitleModal& title = OpenTitle();
    host.RunSeconds(0.5);
    engine::Handle<engine::SceneObject> object(&title.Owner());
    int calls = 0;
    title.Hide([&] { ++calls; });
    host.RunSeconds(0.1);
    EXPECT_EQ(calls, 0);
    host.RunSeconds(0.5);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(object);
}

TEST_F(ModalTest, AKindWithoutATemplateMakesNothing) {
    templates->Templates[static_cast<size_t>(AppData::kModalType::Skin)].clear();
    EXPECT_EQ(templates->Create(AppData::kModalType::Skin, modalField), nullptr);
    EXPECT_EQ(templates->Create(6, modalField), nullptr);
    EXPECT_EQ(templates->Create(-1, modalField), nullptr);
}

TEST_F(ModalTest, PrivacyOpensThePageEvenWhileInteractionIsDisabled) {
    TitleModal& title = OpenTitle();
    ASSERT_FALSE(title.UserInteractionEnabled());
    Tap(CentreOf(Child(title.Owner(), "Panel/BtnPrivacy")));
    EXPECT_EQ(engine::Application::LastOpenedUrl(), "https://example.com/privacy/en.php");
    EXPECT_EQ(haptics->Count(sdk::HapticPattern::Selection), 1u);
    EXPECT_EQ(starts, 0);
}

TEST_F(ModalTest, TheSkinBadgeShowsWhenASkinIsAffordable) {
    std::string catalogue = "[";
    for (int type = 0; type < 6; ++type)
        catalogue += std::string(type ? "," : "") + R"({"type_id":)" + std::to_string(type) +
                     R"(,"id":2,"price":500,"color":"#FFAA00","bg_color":"#FFFFFF"})";
    SkinDataReader::UseCatalogueText(catalogue + "]");
    UserDataHelper::AddHasCoin(1'000'000);
    TitleModal& rich = OpenTitle();
    host.RunFrame();
    EXPECT_TRUE(rich._mBatchSkinObj->ActiveSelf());
    EXPECT_TRUE(rich._mAnimationBtnSkin->IsPlaying());

    UserDataHelper::AddHasCoin(-1'000'000);
    rich.RedrawBatch();
    EXPECT_FALSE(rich._mBatchSkinObj->ActiveSelf());
    EXPECT_FALSE(rich._mAnimationBtnSkin->IsPlaying());
    SkinDataReader::UseDefaultCatalogue();
}

// The sound toggle on the title, with a music source on the sound manager.
class SoundToggleTest : public ModalTest {
protected:
    void SetUp() override {
        ModalTest::SetUp();
        auto clip = std::make_shared<engine::AudioClip>();
        clip->frequency = 8000;
        clip->samples.assign(8000, 0);
        auto& manager = e.CreateObject("SoundManager").AddComponent<SoundManager>();
        auto& source = manager.Owner().AddComponent<engine::AudioSource>();
        source.clip = clip;
        source.loop = true;
        source.playOnAwake = false;
        manager._mBgmSource = &source;
        music = &source;
        SoundManager::PlayBgm();
    }
    engine::AudioSource* music = nullptr;
};

TEST_F(SoundToggleTest, EachTapStoresTheFlagStopsOrStartsTheMusicAndSwapsTheSprite) {
    TitleModal& title = OpenTitle();
    host.RunSeconds(0.5);
    ASSERT_TRUE(music->IsPlaying());
    engine::SceneObject& icon = Child(title.Owner(), "Panel/BtnSound/Icon");
    auto* toggle = icon.GetComponent<PaxLib::BtnSoundView>();
    auto* image = icon.GetComponent<engine::Image>();
    ASSERT_TRUE(toggle != nullptr && image != nullptr);
    EXPECT_EQ(image->sprite, toggle->_mSpriteOn);

    int clicks = 0;
    toggle->OnClick.AddListener([&] { ++clicks; });
    Tap(CentreOf(icon));
    EXPECT_FALSE(PaxLib::UserDataHelper::Sound());
    EXPECT_EQ(engine::Prefs::Global().GetInt("sound", -1), 0);
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_EQ(image->sprite, toggle->_mSpriteOff);

    Tap(CentreOf(icon));
    EXPECT_TRUE(PaxLib::UserDataHelper::Sound());
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_EQ(image->sprite, toggle->_mSpriteOn);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(starts, 0);  // the toggle lies above the start button
}

TEST_F(SoundToggleTest, WithSoundOffMusicStopsAndEffectsStaySilent) {
    auto& manager = SoundManager::Instance();
    auto& effects = manager.Owner().AddComponent<engine::AudioSource>();
    effects.playOnAwake = false;
    manager._mSeSource = &effects;
    manager._mClipSoundEffects = {music->clip, music->clip, music->clip};

    SoundManager::PlauSeHit();
    EXPECT_EQ(effects.PlayingOneShotCount(), 1);
    SoundManager::PlaySe(static_cast<kSoundEffect>(7));  // past the table: nothing
    EXPECT_EQ(effects.PlayingOneShotCount(), 1);

    PaxLib::UserDataHelper::SetSound(false);
    SoundManager::PlauSeHit();
    EXPECT_EQ(effects.PlayingOneShotCount(), 1);
    SoundManager::PlayBgm();
    EXPECT_FALSE(music->IsPlaying());
}

TEST_F(SoundToggleTest, PlayBgmDoesNotRestartPlayingMusicAndSpeedIsCapped) {
    host.RunSeconds(0.5);
    const float at = music->Time();
    ASSERT_GT(at, 0.0f);
    SoundManager::PlayBgm();
    EXPECT_GE(music->Time(), at);
    SoundManager::AddBgmSpeed(0.5f, 1.2f);
    EXPECT_FLOAT_EQ(music->pitch, 1.2f);
}

TEST_F(ModalTest, VibrationToggleStoresItsFlagAndSilencesHaptics) {
    TitleModal& title = OpenTitle();
    host.RunSeconds(0.5);
    engine::SceneObject& icon = Child(title.Owner(), "Panel/BtnVibe/Icon");
    Tap(CentreOf(icon));
    EXPECT_FALSE(PaxLib::UserDataHelper::Vibe());
    EXPECT_FALSE(icon.GetComponent<PaxLib::BtnVibeView>()->IsOn());
    const size_t before = haptics->calls.size();
    Tap(kStartPoint);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(haptics->calls.size(), before);  // the start's selection tick is not asked for
}

// --- Button animations -----------------------------------------------------------------------

class ButtonAnimationTest : public UiSceneFixture {
protected:
    engine::Button& MakeButton(bool useEventTrigger) {
        engine::SceneObject& o = e.CreateObject("Button", &canvas->Owner());
        o.AddComponent<engine::RectTransform>().SetSizeDelta({300, 150});
        o.AddComponent<engine::Image>();
        auto& button = o.AddComponent<engine::Button>();
        o.AddComponent<PaxAnimation::PaxBtnAnimation>().UseEventTrigger = useEventTrigger;
        host.RunFrame();
        return button;
    }
    static bool Set(engine::Button& b, const char* trigger) {
        return b.GetComponent<engine::Animator>()->IsTriggerSet(trigger);
    }
};

TEST_F(ButtonAnimationTest, PressShowsOnlyWhileInteractable) {
    engine::Button& button = MakeButton(true);
    EXPECT_EQ(button.colors.pressedColor, engine::Color::White());
    host.FingerDown(Screen({0, 0}));
    host.RunFrame();
    EXPECT_TRUE(button.GetComponent<engine::Animator>()->IsInState("PressOn"));
    host.FingerUp(Screen({0, 0}));
    host.RunSeconds(0.3);
    EXPECT_TRUE(button.GetComponent<engine::Animator>()->IsInState("Normal"));

    button.interactable = false;
    host.FingerDown(Screen({0, 0}));
    host.RunFrame();
    EXPECT_FALSE(button.GetComponent<engine::Animator>()->IsInState("PressOn"));
    host.FingerUp(Screen({0, 0}));
    host.RunFrame();
}

TEST_F(ButtonAnimationTest, WithoutThePressClipAClickPressesAndReleasesAtOnce) {
    e.GetService<engine::AnimationLibrary>().RegisterController(
        std::string(PaxAnimation::PaxBtnAnimation::kControllerPath), [] {
            auto c = std::make_shared<engine::AnimatorController>("Bare");
            c->AddState("Normal", nullptr);
            c->AddTrigger("PressOn");
            c->AddTrigger("PressOff");
            return c;
        });
    engine::Button& button = MakeButton(false);
    button.onClick.Invoke();
    EXPECT_TRUE(Set(button, "PressOn"));
    EXPECT_FALSE(Set(button, "PressOff"));
    host.RunFrame();
    EXPECT_TRUE(Set(button, "PressOff"));
}

TEST_F(ButtonAnimationTest, AppealStopLeavesScaleOneAndNoRotationForGood) {
    engine::SceneObject& o = e.CreateObject("Icon", &canvas->Owner());
    o.AddComponent<engine::RectTransform>();
    auto& appeal = o.AddComponent<PaxAnimation::PaxAppealAnimation>();
    host.RunSeconds(1.05);  // inside the wiggle
    EXPECT_NE(o.GetNode().LocalScale(), engine::Vec3::One());
    appeal.Stop();
    host.RunSeconds(2);
    EXPECT_EQ(o.GetNode().LocalScale(), engine::Vec3::One());
    EXPECT_NEAR(o.GetNode().Rotation().EulerAngles().z, 0, 1e-3);
}

}  // namespace

namespace {

class PauseAndGameOverTest : public UiSceneFixture {
protected:
    template <class Modal>
    Modal& Open(const char* path) {
        engine::InstantiateOptions options;
        options.parent = modalField;
        engine::SceneObject& o = e.Instantiate(*e.LoadTemplate(path), options);
        o.SetActive(true);
        Modal* modal = o.GetComponent<Modal>();
        EXPECT_NE(modal, nullptr);
        modal->Show();
        return *modal;
    }
};

TEST_F(PauseAndGameOverTest, EachButtonRaisesItsEventOnceAndAnEntryTapWhenTheEntryEnds) {
    PauseModal& pause = Open<PauseModal>(content::kPauseModalPath);
    int closes = 0;
    pause.OnClose.Add([&] { ++closes; });
    const Vec2 resume = CentreOf(Child(pause.Owner(), "Panel/BtnClose"));
    host.RunFrames(2);
    Tap(resume);
    EXPECT_EQ(closes, 0);  // during the entry: taken when it ends
    host.RunSeconds(0.5);
    EXPECT_EQ(closes, 1);
    Tap(resume);
    Tap(resume);
    EXPECT_EQ(closes, 1);
    pause.Hide(nullptr);
    host.RunSeconds(0.5);

    GameOverModal& over = Open<GameOverModal>(content::kGameOverModalPath);
    int retries = 0, continues = 0;
    over.OnRetry.Add([&] { ++retries; });
    over.OnContinue.Add([&] { ++continues; });
    host.RunSeconds(0.5);
    Tap(CentreOf(Child(over.Owner(), "Panel/BtnContinue")));
    Tap(CentreOf(Child(over.Owner(), "Panel/BtnRetry")));
    EXPECT_EQ(continues, 1);
    EXPECT_EQ(retries, 0);  // the first tap switched interaction off
}

}  // namespace
