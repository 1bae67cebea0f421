#include "content/ui/ModalTemplates.h"

#include "ads/RookConsentLink.h"
#include "content/ui/HouseAds.h"
#include "content/ui/SpendingModals.h"
#include "content/ui/UiAnimations.h"
#include "content/ui/UiArt.h"
#include "content/ui/UiKit.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/video/VideoPlayer.h"
#include "play/ClearModal.h"
#include "play/GameOverModal.h"
#include "play/PauseModal.h"
#include "play/ProgressController.h"
#include "play/PublisherSettings.h"
#include "play/TitleModal.h"
#include "ui/BtnToggleView.h"

namespace content {
namespace {

namespace pal = art::palette;
using engine::Vec2;

// A round toggle: a wooden disc with the white icon on it.
template <class Toggle>
void ToggleButton(engine::SceneObject& parent, const char* name, Vec2 at, art::Icon on,
                  art::Icon off) {
    engine::Image& disc = ui::Icon(parent, name, at, {150, 150}, art::Circle(), pal::Wood);
    engine::Image& icon = ui::Icon(disc.Owner(), "Icon", {0, 0}, {96, 96}, nullptr, pal::Cream);
    icon.raycastTarget = true;
    auto& toggle = icon.Owner().AddComponent<Toggle>();
    toggle._mSpriteOn = art::IconSprite(on);
    toggle._mSpriteOff = art::IconSprite(off);
}

// The title's buttons and sign keep their distance from the screen's top or bottom edge on every
// shape; the prompt and the consent line stay about the middle.
void EdgeAnchored(engine::SceneObject& o, float y) {
    auto& rt = *o.GetComponent<engine::RectTransform>();
    const engine::Vec2 at = rt.AnchoredPosition();
    rt.SetAnchors({0.5f, y}, {0.5f, y});
    rt.SetAnchoredPosition(at);
}
void TopAnchored(engine::SceneObject& panel, const char* name) {
    for (size_t i = 0; i < panel.GetNode().ChildCount(); ++i) {
        engine::SceneObject& child = panel.GetNode().Child(i).Owner();
        if (child.Name() == name) EdgeAnchored(child, 1);
    }
}
void BottomAnchored(engine::SceneObject& o) {
    EdgeAnchored(o, 0);
}

void BuildTitle(engine::SceneObject& root) {
    TitleModal& modal = ModalRoot<TitleModal>(root);
    engine::SceneObject& panel = ui::Fill(root, "Panel");

    // The whole screen starts the stage; everything else lies above it.
    auto& start = ui::Fill(panel, "BtnStart").AddComponent<engine::Image>();
    start.color = engine::Color::Clear();
    start.Owner().AddComponent<engine::Button>().onClick.Bind(modal, &TitleModal::OnClickStart);

    // The logo plate, a gap below the sound and vibration toggles at the top edge (on a 9:16
    // screen the middle of the sign would put it under them). A tap on it starts the stage, as a
    // tap anywhere else does.
    engine::Image& plate = ui::Panel(panel, "Logo", {0, -430}, {880, 420}, pal::WoodDark);
    plate.raycastTarget = false;
    EdgeAnchored(plate.Owner(), 1);
    ui::Panel(plate.Owner(), "Inner", {0, 8}, {852, 392}, pal::Wood).raycastTarget = false;
    ui::Icon(plate.Owner(), "Key", {0, 130}, {120, 120}, art::IconSprite(art::Icon::Key),
             pal::Brass);
    ui::Text(plate.Owner(), "Title", "TUMBLER DEN", {0, 10}, {840, 130}, 96, pal::Cream);
    ui::Text(plate.Owner(), "Subtitle", ui::Tr("title_subtitle"), {0, -110}, {820, 70}, 50,
             pal::Paper, false);

    // On a dark plate, so that the cream letters keep their contrast over any floor and rug even
    // at the faint end of their blink; a gap apart from the consent line's plate below.
    engine::Image& promptPlate =
        ui::Panel(panel, "TapToStartPlate", {0, -275}, {860, 150}, pal::WoodDark);
    promptPlate.raycastTarget = false;
    engine::Label& prompt = ui::Text(panel, "TapToStart", ui::Tr("title_tap_to_start"), {0, -275},
                                     {840, 130}, 88, pal::Cream);
    prompt.Owner().AddComponent<engine::Animator>(BlinkAnimator());
    modal._mTextTapToStart = &prompt;

    // The skin button with its badge.
    engine::Button& skin =
        ui::ChunkyButton(panel, "BtnSkin", {-340, 300}, {240, 240}, pal::Brass, pal::BrassDark);
    BottomAnchored(skin.Owner());
    skin.onClick.Bind(modal, &TitleModal::OnClickSkin);
    ui::Icon(ui::FaceOf(skin), "Icon", {0, 14}, {130, 130}, art::IconSprite(art::Icon::Shirt),
             pal::Cream);
    ui::Text(ui::FaceOf(skin), "Caption", ui::Tr("title_skins"), {0, -78}, {220, 50}, 40,
             pal::WoodDark);
    engine::Image& badge =
        ui::Icon(skin.Owner(), "Badge", {96, 100}, {78, 78}, art::Circle(), pal::Tomato);
    ui::Text(badge.Owner(), "Mark", "!", {0, 0}, {78, 78}, 56, engine::Color::White());
    modal._mBatchSkinObj = &badge.Owner();
    auto& wiggle = skin.Owner().AddComponent<engine::Animation>();
    wiggle.AddClip(WiggleClip());
    wiggle.SetPlayAutomatically(false);
    modal._mAnimationBtnSkin = &wiggle;

    ToggleButton<PaxLib::BtnSoundView>(panel, "BtnSound", {400, -120}, art::Icon::SoundOn,
                                       art::Icon::SoundOff);
    ToggleButton<PaxLib::BtnVibeView>(panel, "BtnVibe", {220, -120}, art::Icon::VibeOn,
                                      art::Icon::VibeOff);
    for (const char* name : {"BtnSound", "BtnVibe"}) TopAnchored(panel, name);

    engine::Label& privacy = ui::Text(panel, "BtnPrivacy", ui::Tr("privacy_policy"), {0, 70},
                                      {420, 80}, 40, pal::Cream, false);
    BottomAnchored(privacy.Owner());
    privacy.raycastTarget = true;
    privacy.Owner().AddComponent<engine::Button>().onClick.Bind(modal, &TitleModal::OnClickPrivacy);

    // The consent line, on a plate of its own so that it reads over the rug: its link opens
    // where the finger lands on it.
    ui::Panel(panel, "ConsentPlate", {0, -397}, {920, 54}, pal::WoodDark).raycastTarget = false;
    engine::Label& consent =
        ui::Text(panel, "ConsentText",
                 ui::Tr("consent_text") + " <link=\"" + kAdsConsentUrl + "\"><color=#F2C14E>" +
                     ui::Tr("consent_link") + "</color></link>",
                 {0, -397}, {900, 50}, 30, pal::Cream, false);
    consent.raycastTarget = true;
    consent.Owner().AddComponent<RookConsentLink>();

    // The house-ad slot: a video panel, hidden until its clip is ready; a tap opens the store.
    engine::SceneObject& slot = ui::Rect(panel, "HouseAd", {230, -630}, {420, 290});
    auto& houseAd = slot.AddComponent<RookHouseAdController>();
    auto& player = slot.AddComponent<engine::VideoPlayer>();
    engine::Image& frame = ui::Panel(slot, "Contents", {0, 0}, {420, 290}, pal::WoodDark);
    auto& surface =
        ui::Rect(frame.Owner(), "Video", {0, 22}, {384, 216}).AddComponent<engine::RawImage>();
    surface.raycastTarget = false;
    player.targetImage = &surface;
    houseAd._mTextTitle =
        &ui::Text(frame.Owner(), "Title", "", {0, -117}, {400, 46}, 34, pal::Cream, false);
    frame.Owner().AddComponent<engine::Button>().onClick.Bind(houseAd,
                                                              &RookHouseAdController::OnClick);
    houseAd._mContentsObject = &frame.Owner();
    FillHouseAds(houseAd);
    modal._mRookHouseAdController = &houseAd;
}

void BuildClear(engine::SceneObject& root) {
    ClearModal& modal = ModalRoot<ClearModal>(root);
    auto& dim = ui::Fill(root, "Dim").AddComponent<engine::Image>();
    dim.color = pal::Dim;

    // The card sits high, so that the result rectangle ad fits below it, with a gap of about 50
    // units above its ribbon and below its shadow where room is tightest: a 9:16 phone 360
    // points wide, whose modal field stops 150 units above the bottom for the banner's band and
    // whose largest rectangle is 750 units tall on the bottom edge.
    engine::SceneObject& panel = ui::Rect(root, "Panel", {0, 280}, {920, 1000});
    ui::Panel(panel, "Shadow", {0, -14}, {920, 1000}, pal::WoodDark).raycastTarget = false;
    ui::Panel(panel, "Card", {0, 0}, {920, 1000}, pal::Cream);
    engine::Image& ribbon = ui::Panel(panel, "Ribbon", {0, 470}, {740, 170}, pal::Brass);
    ui::Text(ribbon.Owner(), "Title", ui::Tr("clear_title"), {0, 4}, {700, 140}, 86, pal::WoodDark);

    ui::Icon(panel, "Coin", {0, 250}, {190, 190}, art::Coin());
    modal._mEarnCoinText =
        &ui::Text(panel, "EarnCoin", "0", {0, 60}, {800, 170}, 160, pal::BrassDark);
    ui::Text(panel, "EarnCaption", ui::Tr("clear_get_coin"), {0, -40}, {800, 70}, 48, pal::Wood,
             false);

    engine::Button& reward =
        ui::ChunkyButton(panel, "BtnReward", {0, -230}, {760, 190}, pal::Leaf, pal::LeafDark);
    reward.onClick.Bind(modal, &ClearModal::OnClickReward);
    engine::SceneObject& face = ui::FaceOf(reward);
    ui::Icon(face, "Video", {-270, 0}, {120, 120}, art::IconSprite(art::Icon::Video), pal::Cream);
    ui::Icon(face, "Coin", {-130, 0}, {100, 100}, art::Coin());
    modal._mRewardCoinText =
        &ui::Text(face, "RewardCoin", "0", {130, 0}, {380, 150}, 104, engine::Color::White(), true,
                  engine::TextAlignment::MiddleLeft);
    auto& pulse = reward.Owner().AddComponent<engine::Animation>();
    pulse.AddClip(PulseClip());
    pulse.SetPlayAutomatically(false);
    modal._mBtnReward = &reward;

    engine::Button& noThanks =
        ui::ChunkyButton(panel, "BtnNoThanks", {0, -410}, {560, 140}, pal::Wood, pal::WoodDark);
    noThanks.onClick.Bind(modal, &ClearModal::OnClickNext);
    ui::Text(ui::FaceOf(noThanks), "Label", ui::Tr("clear_no_thanks"), {0, 0}, {520, 110}, 58,
             pal::Cream);
    modal._mBtnNoThanks = &noThanks.Owner();
    // Hidden from the first frame on (not only from the modal's start, a frame later): a button
    // seen for a frame and gone would take no tap.
    reward.Owner().SetActive(false);
    noThanks.Owner().SetActive(false);
}

// A card in the middle of a dimmed screen with a ribbon title, as the clear card.
engine::SceneObject& Card(engine::SceneObject& root, const std::string& title, float height) {
    auto& dim = ui::Fill(root, "Dim").AddComponent<engine::Image>();
    dim.color = pal::Dim;
    engine::SceneObject& panel = ui::Rect(root, "Panel", {0, 120}, {860, height});
    ui::Panel(panel, "Shadow", {0, -14}, {860, height}, pal::WoodDark).raycastTarget = false;
    ui::Panel(panel, "Card", {0, 0}, {860, height}, pal::Cream);
    engine::Image& ribbon =
        ui::Panel(panel, "Ribbon", {0, height / 2 - 30}, {680, 160}, pal::Brass);
    ui::Text(ribbon.Owner(), "Title", title, {0, 4}, {640, 130}, 80, pal::WoodDark);
    return panel;
}

void BuildPause(engine::SceneObject& root) {
    PauseModal& modal = ModalRoot<PauseModal>(root);
    engine::SceneObject& panel = Card(root, ui::Tr("pause_title"), 640);
    ui::Text(panel, "Hint", ui::Tr("pause_hint"), {0, 40}, {760, 80}, 50, pal::Wood, false);
    engine::Button& resume =
        ui::ChunkyButton(panel, "BtnClose", {0, -170}, {560, 170}, pal::Leaf, pal::LeafDark);
    resume.onClick.Bind(modal, &PauseModal::OnClickClose);
    ui::Text(ui::FaceOf(resume), "Label", ui::Tr("pause_resume"), {0, 0}, {520, 130}, 76,
             pal::Cream);
}

void BuildGameOver(engine::SceneObject& root) {
    GameOverModal& modal = ModalRoot<GameOverModal>(root);
    engine::SceneObject& panel = Card(root, ui::Tr("timeout_title"), 820);
    ui::Text(panel, "Hint", ui::Tr("timeout_hint"), {0, 150}, {760, 80}, 50, pal::Wood, false);
    engine::Button& retry =
        ui::ChunkyButton(panel, "BtnRetry", {0, -10}, {600, 170}, pal::Wood, pal::WoodDark);
    retry.onClick.Bind(modal, &GameOverModal::OnClickRetry);
    ui::Text(ui::FaceOf(retry), "Label", ui::Tr("timeout_retry"), {0, 0}, {560, 130}, 76,
             pal::Cream);
    engine::Button& more =
        ui::ChunkyButton(panel, "BtnContinue", {0, -220}, {600, 170}, pal::Leaf, pal::LeafDark);
    more.onClick.Bind(modal, &GameOverModal::OnClickContinue);
    engine::SceneObject& face = ui::FaceOf(more);
    ui::Icon(face, "Video", {-210, 0}, {110, 110}, art::IconSprite(art::Icon::Video), pal::Cream);
    ui::Text(face, "Label", ui::Tr("timeout_continue"), {50, 0}, {420, 130}, 70, pal::Cream);
}

void BuildCheckMark(engine::SceneObject& root) {
    root.SetLayer(root.GetEngine().NameToLayer("UI"));
    auto& rt = root.AddComponent<engine::RectTransform>();
    rt.SetSizeDelta({96, 96});
    auto& ring = root.AddComponent<engine::Image>();
    ring.sprite = art::Circle();
    // An empty brass-rimmed slot on the rail until that customer's box opens, then a green
    // disc with a white tick.
    ring.color = pal::Brass;
    ring.raycastTarget = false;
    ui::Icon(root, "Inner", {0, 0}, {76, 76}, art::Circle(), pal::Wood);
    engine::Image& done = ui::Icon(root, "Check", {0, 0}, {88, 88}, art::Circle(), pal::Leaf);
    ui::Icon(done.Owner(), "Tick", {0, 0}, {64, 64}, art::IconSprite(art::Icon::Check),
             engine::Color::White());
    root.AddComponent<ProgressCheckMarkController>();
    root.AddComponent<engine::Animator>(CheckMarkAnimator());
}

}  // namespace

void RegisterModalTemplates(engine::Engine& e) {
    // Every scene load with a HUD asks; the templates are built once per engine.
    if (e.HasTemplate(kTitleModalPath)) return;
    RegisterUiAnimations(e);
    e.RegisterTemplate(kTitleModalPath, BuildTitle);
    e.RegisterTemplate(kClearModalPath, BuildClear);
    e.RegisterTemplate(kPauseModalPath, BuildPause);
    e.RegisterTemplate(kGameOverModalPath, BuildGameOver);
    e.RegisterTemplate(kProgressCheckMarkPath, BuildCheckMark);
    RegisterSpendingTemplates(e);
}

PaxLib::ModalTemplateManager& AddModalTemplateManager(engine::Engine& e,
                                                      engine::SceneObject* parent) {
    auto& manager =
        e.CreateObject("ModalTemplateManager", parent).AddComponent<PaxLib::ModalTemplateManager>();
    manager.Templates = {kTitleModalPath,      kClearModalPath, kPresentBoxGaugeModalPath,
                         kPresentBoxModalPath, kSkinModalPath,  kPromotionSkinModalPath};
    return manager;
}

}  // namespace content
