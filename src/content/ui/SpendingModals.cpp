#include "content/ui/SpendingModals.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "base/LocalizeManager.h"
#include "content/ui/UiAnimations.h"
#include "content/ui/UiArt.h"
#include "content/ui/UiKit.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectMask.h"
#include "engine/canvas/ScrollView.h"
#include "ui/SpriteResources.h"
#include "ui/UIParticleBurst.h"
#include "ui/present/PresentBoxGaugeModal.h"
#include "ui/present/PresentBoxModal.h"
#include "ui/present/UIPresentBoxIcon.h"
#include "ui/skin/PromotionSkinModal.h"
#include "ui/skin/SkinModal.h"
#include "ui/skin/UISkinIconController.h"
#include "ui/skin/UISkinRowController.h"
#include "ui/skin/UISkinSectionController.h"

namespace content {
namespace {

namespace pal = art::palette;
using engine::Color;
using engine::Vec2;
using engine::Vec3;

// Tiles of the skin screen: three to a row, in canvas units.
constexpr float kTileSize = 290;
constexpr float kRowWidth = 960;
constexpr float kRowHeight = 320;
constexpr float kSectionTitleHeight = 120;

void Dim(engine::SceneObject& root) {
    ui::Fill(root, "Dim").AddComponent<engine::Image>().color = pal::Dim;
}

// A card with its shadow.
engine::SceneObject& Card(engine::SceneObject& root, Vec2 at, Vec2 size) {
    engine::SceneObject& panel = ui::Rect(root, "Panel", at, size);
    ui::Panel(panel, "Shadow", {0, -14}, size, pal::WoodDark).raycastTarget = false;
    ui::Panel(panel, "Card", {0, 0}, size, pal::Cream);
    return panel;
}

engine::Label& Ribbon(engine::SceneObject& parent, const std::string& text, Vec2 at, float width) {
    engine::Image& ribbon = ui::Panel(parent, "Ribbon", at, {width, 160}, pal::Brass);
    ribbon.raycastTarget = false;
    return ui::Text(ribbon.Owner(), "Title", text, {0, 4}, {width - 40, 130}, 80, pal::WoodDark);
}

// A coin and a number, e.g. the balance; returns the number.
engine::Label& CoinCount(engine::SceneObject& parent, const char* name, Vec2 at, float height,
                         Color color) {
    engine::SceneObject& box = ui::Rect(parent, name, at, {height * 4.2f, height});
    ui::Icon(box, "Coin", {-height * 1.55f, 0}, {height, height}, art::Coin());
    return ui::Text(box, "Value", "0", {height * 0.55f, 0}, {height * 3.1f, height}, height * 0.72f,
                    color, true, engine::TextAlignment::MiddleLeft);
}

// A label with a bounce that starts after `delay` seconds (the title letters of the gauge).
engine::Label& Letter(engine::SceneObject& parent, const std::string& text, Vec2 at, float delay) {
    engine::Label& l = ui::Text(parent, "Letter", text, at, {84, 130}, 90, pal::WoodDark);
    auto clip = std::make_shared<engine::AnimationClip>("LetterPop");
    clip->AnimateLocalScale("", {{0, Vec3(0, 0, 1)},
                                 {delay, Vec3(0, 0, 1)},
                                 {delay + 0.08f, Vec3(1.25f, 1.25f, 1)},
                                 {delay + 0.16f, Vec3::One()}});
    auto& anim = l.Owner().AddComponent<engine::Animation>();
    anim.AddClip(clip);
    anim.SetDefaultClip("LetterPop");
    anim.SetPlayAutomatically(true);
    return l;
}

// --- The gauge --------------------------------------------------------------------------------

void BuildGauge(engine::SceneObject& root) {
    PresentBoxGaugeModal& modal = ModalRoot<PresentBoxGaugeModal>(root);
    Dim(root);
    engine::SceneObject& panel = Card(root, {0, 60}, {920, 1240});

    // The title's letters pop in one after another, each set at its glyph's advance and the
    // whole word scaled down to the title's width when a language's word is longer.
    const std::u32string title = engine::DecodeUtf8(ui::Tr("gauge_title"));
    engine::SceneObject& letters = ui::Rect(panel, "Title", {0, 500}, {880, 140});
    constexpr float kLetterSize = 90, kTitleWidth = 860;
    const std::shared_ptr<const engine::Font> font = engine::Font::DefaultBold();
    std::vector<float> advances;
    float width = 0;
    for (char32_t c : title) {
        advances.push_back(font ? font->Advance(c, kLetterSize) : kLetterSize * 0.75f);
        width += advances.back();
    }
    const float scale = width > kTitleWidth ? kTitleWidth / width : 1.0f;
    float x = -width * scale * 0.5f;
    float delay = kModalShowSeconds;
    for (size_t i = 0; i < title.size(); ++i) {
        const float advance = advances[i] * scale;
        if (title[i] != U' ') {
            engine::Label& l = Letter(letters, engine::EncodeUtf8(std::u32string(1, title[i])),
                                      {x + advance * 0.5f, 0}, delay);
            l.fontSizeMax = kLetterSize * scale;
            modal._mBoundAnimationObjects.emplace_back(&l.Owner());
            delay += PresentBoxGaugeModal::kLetterDelay;
        }
        x += advance;
    }
    modal._mTextTitle = letters.GetComponentInChildren<engine::Label>();

    engine::Image& glow =
        ui::Icon(panel, "Glow", {0, 120}, {620, 620}, art::Circle(), pal::Brass.WithAlpha(0.22f));
    modal._mImageBg = &glow;
    ui::Icon(panel, "Gift", {0, 120}, {460, 460}, art::GiftBox());
    engine::Image& cover = ui::Icon(panel, "Cover", {0, 120}, {460, 460}, art::GiftBox(),
                                    pal::WoodDark.WithAlpha(0.9f));
    cover.type = engine::Image::Type::Filled;
    cover.fillMethod = engine::Image::FillMethod::Vertical;
    cover.fillOrigin = engine::Image::OriginTop;
    modal._mImageBoxCover = &cover;
    modal._mTextPercentage =
        &ui::Text(panel, "Percentage", "0%", {0, -190}, {600, 150}, 120, pal::BrassDark);

    engine::Button& next =
        ui::ChunkyButton(panel, "BtnNext", {0, -420}, {600, 180}, pal::Leaf, pal::LeafDark);
    next.onClick.Bind(modal, &PresentBoxGaugeModal::OnClickNext);
    ui::Text(ui::FaceOf(next), "Label", ui::Tr("gauge_next"), {0, 0}, {560, 140}, 84,
             engine::Color::White());
    modal._mBtnNextObject = &next.Owner();

    engine::Button& open =
        ui::ChunkyButton(panel, "BtnOpen", {0, -420}, {640, 180}, pal::Tomato, pal::WoodDark);
    open.onClick.Bind(modal, &PresentBoxGaugeModal::OnClickOpen);
    ui::Text(ui::FaceOf(open), "Label", ui::Tr("gauge_open"), {0, 0}, {600, 140}, 90,
             engine::Color::White());
    auto& pulse = open.Owner().AddComponent<engine::Animation>();
    pulse.AddClip(PulseClip());
    pulse.SetDefaultClip(PulseClip()->Name());
    modal._mBtnOpenObject = &open.Owner();
}

// --- The present box --------------------------------------------------------------------------

void BuildPresentCard(engine::SceneObject& parent, const std::string& name, Vec2 at) {
    engine::SceneObject& slot = ui::Rect(parent, name, at, {260, 260});
    auto& box = slot.AddComponent<UIPresentBoxIcon>();
    box.OpenedColor = pal::Paper;
    engine::Image& card =
        ui::Panel(slot, "Card", {0, 0}, {250, 250}, Color::Rgb8(0xFF, 0xE7, 0xA8));
    card.raycastTarget = false;
    box._mBgImage = &card;
    engine::Image& gift = ui::Icon(card.Owner(), "Gift", {0, 0}, {210, 210}, art::GiftBox());
    box._mWrappingObject = &gift.Owner();

    engine::SceneObject& acquire = ui::Rect(slot, "Acquire", {0, 0}, {250, 250});
    box._mAcquireContainerObject = &acquire;
    engine::SceneObject& coins = ui::Rect(acquire, "Coins", {0, 0}, {250, 250});
    ui::Icon(coins, "Coin", {0, 34}, {120, 120}, art::Coin());
    box._mCoinText = &ui::Text(coins, "Amount", "0", {0, -70}, {240, 90}, 72, pal::BrassDark);
    box._mAcquireCoinContainerObject = &coins;
    engine::Image& icon = ui::Icon(acquire, "Icon", {0, 0}, {210, 210}, nullptr);
    box._mAcquireIconImage = &icon;

    engine::SceneObject& sparks = ui::Rect(slot, "Sparks", {0, 0}, {10, 10});
    auto& burst = sparks.AddComponent<PaxLib::UIParticleBurst>();
    burst.sprite = art::Sparkle();
    burst.colors = {pal::Brass, Color::White(), pal::Tomato, pal::Sky};
    box._mParticle = &burst;

    auto& hit = ui::Fill(slot, "Btn").AddComponent<engine::Image>();
    hit.color = Color::Clear();
    auto& button = hit.Owner().AddComponent<engine::Button>();
    button.onClick.Bind(box, &UIPresentBoxIcon::OnClick);
    box._mBtn = &button;
}

void BuildPresentBox(engine::SceneObject& root) {
    PresentBoxModal& modal = ModalRoot<PresentBoxModal>(root);
    Dim(root);
    // Laid out on the whole 9:16 screen; on a screen short of it (a banner's band below) the
    // contents shrink to stay whole.
    engine::SceneObject& frame = ui::Rect(root, "Panel", {0, 0}, {1080, 1920});
    engine::SceneObject& panel = ui::Rect(frame, "Content", {0, 0}, {1080, 1920});
    panel.AddComponent<ui::ShrinkToFit>().area = root.GetComponent<engine::RectTransform>();
    Ribbon(panel, ui::Tr("present_title"), {0, 840}, 760);

    // The top prize plate.
    engine::Image& plate = ui::Panel(panel, "TopPrize", {0, 540}, {900, 200}, pal::Cream);
    ui::Text(plate.Owner(), "Caption", ui::Tr("present_top_prize"), {-230, 40}, {400, 80}, 56,
             pal::Wood);
    engine::Label& newKey = ui::Text(plate.Owner(), "NewKey", ui::Tr("present_new_key"),
                                     {-230, -44}, {400, 80}, 60, pal::Tomato);
    modal._mTextNewKey = &newKey;
    // The prize key on a soft disc of light; the picture keeps its native size and the plate
    // shows it larger, as far as the diagonal key stays on the plate.
    engine::SceneObject& prizeKey = ui::Rect(plate.Owner(), "Prize", {240, 0}, {200, 200});
    ui::Icon(prizeKey, "Glow", {0, 0}, {190, 190}, art::Circle(), pal::Brass.WithAlpha(0.3f));
    engine::Image& prize = ui::Icon(prizeKey, "Icon", {0, 0}, {200, 200}, nullptr);
    prize.GetNode().SetLocalScale({1.15f, 1.15f, 1});
    modal._mTopPrizeIconImage = &prize;
    engine::SceneObject& prizeCoins = ui::Rect(plate.Owner(), "Coins", {200, 0}, {360, 200});
    modal._mTopPrizeCoinContainerObject = &prizeCoins;
    modal._mTopPrizeCoinText = &CoinCount(prizeCoins, "Amount", {0, 0}, 110, pal::BrassDark);

    // The balance, counted up by the director's header and shown here too.
    engine::Image& pill = ui::Panel(panel, "Balance", {0, 700}, {380, 100}, pal::WoodDark);
    pill.raycastTarget = false;
    modal._mHasCoinText = &CoinCount(pill.Owner(), "HasCoin", {0, 0}, 76, pal::Cream);

    engine::SceneObject& grid = ui::Rect(panel, "Boxes", {0, 0}, {900, 900});
    for (int i = 0; i < 9; ++i)
        BuildPresentCard(
            grid, "Box" + std::to_string(i + 1),
            {static_cast<float>(i % 3 - 1) * 292, static_cast<float>(1 - i / 3) * 292});

    engine::SceneObject& canOpen = ui::Rect(panel, "CanOpen", {0, -580}, {900, 260});
    modal._mCanOpenContainerObject = &canOpen;
    ui::Text(canOpen, "Caption", ui::Tr("present_pick"), {0, 70}, {800, 90}, 64, pal::Cream);
    for (int i = 0; i < 3; ++i) {
        engine::Image& slot = ui::Icon(canOpen, "KeySlot" + std::to_string(i + 1),
                                       {static_cast<float>(i - 1) * 190, -60}, {160, 160},
                                       art::Circle(), pal::Cream.WithAlpha(0.9f));
        modal._mKeyImages[static_cast<size_t>(i)] =
            &ui::Icon(slot.Owner(), "Key", {0, 0}, {130, 130}, art::PresentKey(true));
    }
    modal.KeyOnSprite = art::PresentKey(true);
    modal.KeyOffSprite = art::PresentKey(false);

    engine::SceneObject& didOpen = ui::Rect(panel, "DidOpen", {0, -640}, {900, 420});
    modal._mDidOpenContainerObject = &didOpen;
    engine::Button& reward =
        ui::ChunkyButton(didOpen, "BtnReward", {0, 90}, {760, 190}, pal::Leaf, pal::LeafDark);
    reward.onClick.Bind(modal, &PresentBoxModal::OnClickReward);
    engine::SceneObject& face = ui::FaceOf(reward);
    ui::Icon(face, "Video", {-280, 0}, {120, 120}, art::IconSprite(art::Icon::Video), pal::Cream);
    ui::Text(face, "Label", PaxLib::FormatText(ui::Tr("present_more_keys"), {"3"}), {60, 0},
             {500, 140}, 84, Color::White());
    auto& wiggle = reward.Owner().AddComponent<engine::Animation>();
    wiggle.AddClip(WiggleClip());
    wiggle.SetDefaultClip(WiggleClip()->Name());
    wiggle.SetPlayAutomatically(false);
    modal._mBtnReward = &reward;

    engine::Button& close =
        ui::ChunkyButton(didOpen, "BtnNotNow", {0, -110}, {520, 150}, pal::Wood, pal::WoodDark);
    close.onClick.Bind(modal, &PresentBoxModal::OnClickClose);
    modal._mBtnNotNowText = &ui::Text(ui::FaceOf(close), "Label", ui::Tr("present_no_thanks"),
                                      {0, 0}, {480, 110}, 60, pal::Cream);
    modal._mBtnNotNow = &close;
}

// --- The skin screen --------------------------------------------------------------------------

void BuildSkinIcon(engine::SceneObject& root) {
    root.SetLayer(root.GetEngine().NameToLayer("UI"));
    auto& rt = root.AddComponent<engine::RectTransform>();
    rt.SetSizeDelta({kTileSize, kTileSize});
    auto& bg = root.AddComponent<engine::Image>();
    bg.sprite = art::RoundedPanel();
    bg.type = engine::Image::Type::Sliced;
    root.AddComponent<engine::Button>();
    auto& tile = root.AddComponent<UISkinIconController>();
    tile._mBgImage = &bg;
    tile._mIconImage = &ui::Icon(root, "Icon", {0, 6}, {220, 220}, nullptr);

    engine::Image& frame = ui::Panel(root, "LockFrame", {0, 0}, {kTileSize, kTileSize},
                                     pal::WoodDark.WithAlpha(0.28f));
    frame.raycastTarget = false;
    frame.sprite = art::RoundedFrame();
    tile._mLockFrameObject = &frame.Owner();

    engine::Image& coin = ui::Panel(root, "FrameCoin", {0, -112}, {230, 76}, pal::WoodDark);
    coin.raycastTarget = false;
    ui::Icon(coin.Owner(), "Coin", {-72, 0}, {58, 58}, art::Coin());
    tile._mCoinPriceText = &ui::Text(coin.Owner(), "Price", "0", {28, 0}, {150, 66}, 50, pal::Cream,
                                     true, engine::TextAlignment::MiddleCenter);
    tile._mFrameCoinObject = &coin.Owner();

    engine::Image& video = ui::Panel(root, "FrameReward", {0, -112}, {200, 76}, pal::LeafDark);
    video.raycastTarget = false;
    ui::Icon(video.Owner(), "Video", {-50, 0}, {64, 64}, art::IconSprite(art::Icon::Video),
             pal::Cream);
    tile._mRewardCountText =
        &ui::Text(video.Owner(), "Count", "0", {40, 0}, {90, 66}, 52, pal::Cream);
    tile._mFrameRewardObject = &video.Owner();

    engine::Image& check = ui::Icon(root, "Check", {108, 108}, {92, 92}, art::Circle(), pal::Leaf);
    ui::Icon(check.Owner(), "Mark", {0, 0}, {70, 70}, art::IconSprite(art::Icon::Check),
             Color::White());
    tile._mCheckObject = &check.Owner();
}

void BuildSkinRow(engine::SceneObject& root) {
    root.SetLayer(root.GetEngine().NameToLayer("UI"));
    auto& rt = root.AddComponent<engine::RectTransform>();
    rt.SetAnchors({0.5f, 1}, {0.5f, 1});
    rt.SetPivot({0.5f, 1});
    rt.SetSizeDelta({kRowWidth, kRowHeight});
    auto& row = root.AddComponent<UISkinRowController>();
    row.TemplateIcon = root.GetEngine().LoadTemplate(kSkinIconPath);
}

void BuildSkinSection(engine::SceneObject& root) {
    root.SetLayer(root.GetEngine().NameToLayer("UI"));
    auto& rt = root.AddComponent<engine::RectTransform>();
    rt.SetAnchors({0, 1}, {1, 1});
    rt.SetPivot({0.5f, 1});
    rt.SetSizeDelta({0, kSectionTitleHeight});
    auto& section = root.AddComponent<UISkinSectionController>();
    section.TemplateRow = root.GetEngine().LoadTemplate(kSkinRowPath);
    engine::SceneObject& title = ui::Rect(root, "Title", {0, 0}, {kRowWidth, kSectionTitleHeight});
    auto& trt = *title.GetComponent<engine::RectTransform>();
    trt.SetAnchors({0.5f, 1}, {0.5f, 1});
    trt.SetPivot({0.5f, 1});
    ui::Panel(title, "Rule", {0, -6}, {kRowWidth, 8}, pal::Wood.WithAlpha(0.35f)).raycastTarget =
        false;
    engine::Image& tag = ui::Panel(title, "Tag", {0, -6}, {720, 90}, pal::Wood);
    tag.raycastTarget = false;
    // The label's height is what the section measures its rows from.
    section._mTitleText =
        &ui::Text(tag.Owner(), "Text", "", {0, 0}, {700, kSectionTitleHeight}, 54, pal::Cream);
}

void BuildSkin(engine::SceneObject& root) {
    SkinModal& modal = ModalRoot<SkinModal>(root);
    Dim(root);
    engine::SceneObject& panel = ui::Fill(root, "Panel");
    auto& card = panel.AddComponent<engine::Image>();
    card.sprite = art::RoundedPanel();
    card.type = engine::Image::Type::Sliced;
    card.color = pal::Cream;
    auto& prt = *panel.GetComponent<engine::RectTransform>();
    prt.SetOffsetMin({24, 24});
    prt.SetOffsetMax({-24, -24});

    // The header: title, balance and the close cross.
    engine::SceneObject& header = ui::Rect(panel, "Header", {0, -120}, {1032, 240});
    header.GetComponent<engine::RectTransform>()->SetAnchors({0.5f, 1}, {0.5f, 1});
    ui::Panel(header, "Bar", {0, 0}, {1032, 240}, pal::Wood).raycastTarget = false;
    ui::Text(header, "Title", ui::Tr("skin_title"), {-250, 10}, {400, 150}, 100, pal::Cream);
    // The balance ends a gap short of the close button.
    engine::Image& pill = ui::Panel(header, "Balance", {170, 10}, {320, 110}, pal::WoodDark);
    pill.raycastTarget = false;
    modal._mHasCoinText = &CoinCount(pill.Owner(), "HasCoin", {0, 0}, 80, pal::Cream);
    engine::Button& close =
        ui::ChunkyButton(header, "BtnClose", {430, 10}, {150, 150}, pal::Tomato, pal::WoodDark);
    close.onClick.Bind(modal, &SkinModal::OnClickClose);
    ui::Icon(ui::FaceOf(close), "Cross", {0, 0}, {96, 96}, art::IconSprite(art::Icon::Close),
             Color::White());

    // The list: a masked viewport between the header and the footer.
    engine::SceneObject& view = ui::Fill(panel, "List");
    auto& vrt = *view.GetComponent<engine::RectTransform>();
    vrt.SetOffsetMin({0, 260});
    vrt.SetOffsetMax({0, -250});
    auto& hit = view.AddComponent<engine::Image>();
    hit.color = Color::Clear();
    view.AddComponent<engine::RectMask>();
    auto& scroll = view.AddComponent<engine::ScrollView>();
    scroll.horizontal = false;
    scroll.vertical = true;
    engine::SceneObject& content = ui::Rect(view, "Content", {0, 0}, {0, 0});
    auto& crt = *content.GetComponent<engine::RectTransform>();
    crt.SetAnchors({0, 1}, {1, 1});
    crt.SetPivot({0.5f, 1});
    crt.SetAnchoredPosition({0, -20});
    crt.SetSizeDelta({0, 0});
    scroll.content = &crt;
    modal._mListContentsTransform = &crt;
    modal.TemplateSection = root.GetEngine().LoadTemplate(kSkinSectionPath);

    // The footer: the coin video.
    engine::SceneObject& footer = ui::Rect(panel, "Footer", {0, 130}, {1032, 240});
    footer.GetComponent<engine::RectTransform>()->SetAnchors({0.5f, 0}, {0.5f, 0});
    engine::Button& reward =
        ui::ChunkyButton(footer, "BtnCoinReward", {0, 0}, {720, 180}, pal::Leaf, pal::LeafDark);
    reward.onClick.Bind(modal, &SkinModal::OnClickCoinReward);
    engine::SceneObject& face = ui::FaceOf(reward);
    ui::Icon(face, "Video", {-250, 0}, {120, 120}, art::IconSprite(art::Icon::Video), pal::Cream);
    ui::Icon(face, "Coin", {-110, 0}, {100, 100}, art::Coin());
    modal._mRewardCoinText = &ui::Text(face, "RewardCoin", "100", {120, 0}, {320, 140}, 96,
                                       Color::White(), true, engine::TextAlignment::MiddleLeft);
}

// --- The promotion ----------------------------------------------------------------------------

void BuildPromotion(engine::SceneObject& root) {
    PromotionSkinModal& modal = ModalRoot<PromotionSkinModal>(root);
    Dim(root);
    engine::SceneObject& panel = Card(root, {0, 40}, {920, 1320});
    engine::Label& ribbon = Ribbon(panel, ui::Tr("promotion_title"), {0, 620}, 720);
    modal._mBoundAnimationObjects.emplace_back(&ribbon.GetNode().Parent()->Owner());

    engine::SceneObject& stage = ui::Rect(panel, "Picture", {0, 250}, {520, 520});
    ui::Icon(stage, "Glow", {0, 0}, {520, 520}, art::Circle(), pal::Brass.WithAlpha(0.28f));
    ui::Icon(stage, "Plate", {0, 0}, {400, 400}, art::Circle(), pal::Paper);
    modal._mIconImage = &ui::Icon(stage, "Icon", {0, 0}, {300, 300}, nullptr);
    // The picture keeps its native size; the plate shows it larger.
    modal._mIconImage->GetNode().SetLocalScale({1.6f, 1.6f, 1});
    modal._mBoundAnimationObjects.emplace_back(&stage);

    engine::SceneObject& words = ui::Rect(panel, "Words", {0, -110}, {840, 200});
    ui::Text(words, "Line1", ui::Tr("promotion_line1"), {0, 44}, {840, 80}, 58, pal::Wood);
    ui::Text(words, "Line2", ui::Tr("promotion_line2"), {0, -40}, {840, 80}, 58, pal::Wood);
    modal._mBoundAnimationObjects.emplace_back(&words);

    engine::Button& buy =
        ui::ChunkyButton(panel, "BtnBuy", {0, -330}, {700, 190}, pal::Leaf, pal::LeafDark);
    buy.onClick.Bind(modal, &PromotionSkinModal::OnClickBuy);
    ui::Text(ui::FaceOf(buy), "Label", ui::Tr("promotion_get"), {0, 0}, {640, 150}, 92,
             Color::White());
    modal._mBoundAnimationObjects.emplace_back(&buy.Owner());

    engine::Button& notNow =
        ui::ChunkyButton(panel, "BtnNotNow", {0, -530}, {460, 140}, pal::Wood, pal::WoodDark);
    notNow.onClick.Bind(modal, &PromotionSkinModal::OnClickNotNow);
    ui::Text(ui::FaceOf(notNow), "Label", ui::Tr("promotion_not_now"), {0, 0}, {420, 110}, 58,
             pal::Cream);
    modal._mBtnNotNowObject = &notNow.Owner();
}

// A painted sprite at another size: `units` canvas units wide at its native size.
std::shared_ptr<const engine::Sprite> AtNativeWidth(std::shared_ptr<const engine::Sprite> s,
                                                    float units) {
    auto copy = std::make_shared<engine::Sprite>(*s);
    copy->pixelsPerUnit = s->rect.width * 100 / units;
    return copy;
}

}  // namespace

void RegisterSpendingTemplates(engine::Engine& e) {
    e.RegisterTemplate(kPresentBoxGaugeModalPath, BuildGauge);
    e.RegisterTemplate(kPresentBoxModalPath, BuildPresentBox);
    e.RegisterTemplate(kSkinIconPath, BuildSkinIcon);
    e.RegisterTemplate(kSkinRowPath, BuildSkinRow);
    e.RegisterTemplate(kSkinSectionPath, BuildSkinSection);
    e.RegisterTemplate(kSkinModalPath, BuildSkin);
    e.RegisterTemplate(kPromotionSkinModalPath, BuildPromotion);

    PaxLib::SpriteResources& sprites = PaxLib::SpriteResources::Of(e);
    sprites.Register(UISkinIconController::kLockSpritePath, [] { return art::LockTile(); });
    sprites.Register(UISkinIconController::kMovieSpritePath,
                     [] { return AtNativeWidth(art::MoviePlay(), 180); });
}

}  // namespace content
