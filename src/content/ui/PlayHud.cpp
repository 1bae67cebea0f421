#include "content/ui/PlayHud.h"

#include "base/LocalizeManager.h"
#include "content/ui/ModalTemplates.h"
#include "content/ui/UiAnimations.h"
#include "content/ui/UiKit.h"
#include "engine/anim/Animation.h"
#include "engine/canvas/LayoutGroup.h"
#include "engine/device/Application.h"

namespace content {
namespace {

namespace pal = art::palette;
using engine::Vec2;

// The side view spans 13.5 % to 43.5 % of the screen's height (ShopLayout.h): the guide sits in
// its lower part, the break button in the band below it.
constexpr float kGuideAnchorY = 0.215f;
constexpr float kGuideOffsetX = -300;
// The guide is drawn at this scale: the lock, centred in the framed view, leaves the key's
// drawn-back half of it to the guide.
constexpr float kGuideScale = 0.7f;
constexpr float kBreakAnchorY = 0.0675f;

// Anchors a rect to the top or bottom edge of the screen.
engine::SceneObject& Edge(engine::SceneObject& parent, const char* name, bool top, float height) {
    engine::SceneObject& o =
        ui::Rect(parent, name, {0, top ? -height / 2 : height / 2}, {0, height});
    auto& rt = *o.GetComponent<engine::RectTransform>();
    rt.SetAnchors({0, top ? 1.0f : 0.0f}, {1, top ? 1.0f : 0.0f});
    rt.SetAnchoredPosition({0, top ? -height / 2 : height / 2});
    return o;
}

// Anchors a rect at a point given as fractions of the screen (0,0 bottom left), keeping its
// position as an offset from there: it then follows the screen's shape, as the side viewport does.
engine::SceneObject& AnchorAt(engine::SceneObject& o, Vec2 anchor, Vec2 offset) {
    auto& rt = *o.GetComponent<engine::RectTransform>();
    rt.SetAnchors(anchor, anchor);
    rt.SetAnchoredPosition(offset);
    return o;
}

// The header's corners: a plaque's outer edge `offset.x` in from the left (side 0) or right
// (side 1) edge, its centre `offset.y` below the top of the header.
constexpr float kHeaderMargin = 18;
constexpr float kHeaderTop = -100;
// The progress marks are drawn smaller inside the level plaque.
constexpr float kProgressScale = 0.62f;

void PinToCorner(engine::SceneObject& o, int side, Vec2 offset) {
    auto& rt = *o.GetComponent<engine::RectTransform>();
    const float x = static_cast<float>(side);
    rt.SetAnchors({x, 1}, {x, 1});
    rt.SetPivot({x, 0.5f});
    rt.SetAnchoredPosition(offset);
}

template <class Controller>
void DebugButtons(engine::SceneObject& bar, Controller& c, float y) {
    if (!engine::Application::IsDevelopmentBuild()) return;
    const char* names[] = {"DebugLeft", "DebugCenter", "DebugRight"};
    void (Controller::*handlers[])() = {&Controller::OnClickLeft_Debug,
                                        &Controller::OnClickCenter_Debug,
                                        &Controller::OnClickRight_Debug};
    for (int i = 0; i < 3; ++i) {
        engine::Image& b = ui::Panel(bar, names[i], {-300.0f + 300.0f * static_cast<float>(i), y},
                                     {180, 80}, engine::Color(0.2f, 0.2f, 0.25f, 0.6f));
        ui::Text(b.Owner(), "Label",
                 i == 0   ? "DBG L"
                 : i == 1 ? "DBG C"
                          : "DBG R",
                 {0, 0}, {170, 70}, 30, engine::Color::White());
        b.Owner().AddComponent<engine::Button>().onClick.Bind(c, handlers[i]);
    }
}

GuideController& Guide(engine::SceneObject& parent, const char* name, bool horizontal) {
    // Over the key's shaft in the lower left of the side view, clear of the pins and the shear
    // line on the right.
    engine::SceneObject& o =
        AnchorAt(ui::Rect(parent, name, {}, {540, 300}), {0.5f, kGuideAnchorY}, {kGuideOffsetX, 0});
    o.GetNode().SetLocalScale({kGuideScale, kGuideScale, 1});
    auto& guide = o.AddComponent<GuideController>();
    ui::Icon(o, "Arrow", {0, 60}, {360, 140}, art::IconSprite(art::Icon::ArrowLeftRight),
             pal::Cream);
    if (!horizontal) o.GetNode().Child(0).SetLocalEulerAngles({0, 0, 90});
    engine::Image& hand = ui::Icon(o, "Hand", {0, -60}, {170, 170},
                                   art::IconSprite(art::Icon::Hand), engine::Color::White());
    auto clip = std::make_shared<engine::AnimationClip>("Swipe", engine::WrapMode::Loop);
    clip->AnimateLocalPosition("",
                               {{0, {-140, -60, 0}}, {0.8f, {140, -60, 0}}, {1.6f, {-140, -60, 0}}},
                               engine::Interpolation::Smooth, engine::Axes::X);
    hand.Owner().AddComponent<engine::Animation>().AddClip(clip);
    // The tap ring only belongs to the other role; the swipe guide hides it.
    engine::Image& ring =
        ui::Icon(o, "TapRing", {0, -60}, {140, 140}, art::Circle(), pal::Cream.WithAlpha(0.5f));
    guide._mNeedHiddenObjects.emplace_back(&ring.Owner());
    return guide;
}

}  // namespace

void BuildPlayHud(engine::Engine& e, engine::SceneObject& root, HudParts& out) {
    RegisterModalTemplates(e);

    // Header: the level plaque with the stage's progress marks in the top left corner, the coin
    // pill in the top right, both clear of the shop's sign at the top in the middle.
    engine::SceneObject& headerBar = Edge(root, "Header", true, 260);
    out.header = &headerBar.AddComponent<PlayHeaderController>();
    engine::Image& plaque = ui::Panel(headerBar, "Level", {}, {244, 136}, pal::WoodDark);
    PinToCorner(plaque.Owner(), 0, {kHeaderMargin, kHeaderTop});
    out.header->_mTextStageNo =
        &ui::Text(plaque.Owner(), "Text", PaxLib::FormatText(ui::Tr("hud_level"), {"1"}), {0, 22},
                  {228, 78}, 50, pal::Cream);
    // One mark per customer, ticked as each one's box opens, in a row along the plaque's foot
    // that is as long as the marks need.
    engine::SceneObject& row = ui::Rect(plaque.Owner(), "Progress", {0, -40}, {300, 70});
    row.GetNode().SetLocalScale({kProgressScale, kProgressScale, 1});
    auto& layout = row.AddComponent<engine::HorizontalLayoutGroup>();
    layout.spacing = 18;
    layout.childAlignment = engine::TextAlignment::MiddleCenter;
    layout.controlChildSize = false;
    layout.childForceExpandAcross = false;
    row.AddComponent<engine::ContentSizeFitter>().horizontalFit =
        engine::ContentSizeFitter::FitMode::PreferredSize;
    row.GetComponent<engine::ContentSizeFitter>()->verticalFit =
        engine::ContentSizeFitter::FitMode::Unconstrained;
    out.progress = &row.AddComponent<ProgressController>();
    out.progress->TemplateCheckMarkObject = kProgressCheckMarkPath;

    // The coin pill grows from the right edge to fit the coin and the count.
    engine::Image& pill = ui::Panel(headerBar, "Coins", {}, {240, 100}, pal::Cream);
    PinToCorner(pill.Owner(), 1, {-kHeaderMargin, kHeaderTop});
    auto& pillRow = pill.Owner().AddComponent<engine::HorizontalLayoutGroup>();
    pillRow.spacing = 14;
    pillRow.padding = {14, 30, 8, 8};
    pillRow.childAlignment = engine::TextAlignment::MiddleLeft;
    pillRow.childForceExpandAcross = false;
    pill.Owner().AddComponent<engine::ContentSizeFitter>().horizontalFit =
        engine::ContentSizeFitter::FitMode::PreferredSize;
    pill.Owner().GetComponent<engine::ContentSizeFitter>()->verticalFit =
        engine::ContentSizeFitter::FitMode::Unconstrained;
    engine::Image& coin = ui::Icon(pill.Owner(), "Coin", {}, {84, 84}, art::Coin());
    auto& coinSize = coin.Owner().AddComponent<engine::LayoutElement>();
    coinSize.preferredWidth = coinSize.preferredHeight = 84;
    out.header->_mHasCoinText = &ui::Text(pill.Owner(), "Text", "0", {}, {60, 84}, 60, pal::Ink,
                                          true, engine::TextAlignment::MiddleLeft);
    auto& countSize = out.header->_mHasCoinText->Owner().AddComponent<engine::LayoutElement>();
    countSize.preferredHeight = 84;
    DebugButtons(headerBar, *out.header, -120);

    engine::SceneObject& footerBar = Edge(root, "Footer", false, 200);
    out.footer = &footerBar.AddComponent<PaxLib::PlayFooterController>();
    DebugButtons(footerBar, *out.footer, 0);

    out.guideVertical = &Guide(root, "GuideVertical", false);
    out.guideHorizontal = &Guide(root, "GuideHorizontal", true);

    engine::Image& bubble =
        ui::Panel(root, "OrderBubble", {-150, 330}, {620, 200}, engine::Color::White());
    out.orderBubble = &bubble.Owner().AddComponent<PopupTextController>();
    out.orderBubble->_mText =
        &ui::Text(bubble.Owner(), "Text", ui::Tr("order_bubble") + " <sprite index=0>", {0, 0},
                  {590, 180}, 58, pal::Ink);

    engine::Label& reaction = ui::Text(root, "ReactionText", ui::Tr("reaction_great"), {0, 160},
                                       {800, 180}, 130, pal::Brass);
    out.reactionText = &reaction.Owner().AddComponent<ReactionTextController>();

    out.playUiContainer = &ui::Fill(root, "PlayUi");
    // Below the side view on the right, under the lock but never on it.
    engine::Button& breakButton =
        ui::ChunkyButton(*out.playUiContainer, "BtnBreak", {}, {360, 150}, pal::Tomato,
                         engine::Color::Rgb8(0xA8, 0x3A, 0x2C));
    AnchorAt(breakButton.Owner(), {0.5f, kBreakAnchorY}, {300, 0});
    ui::Icon(ui::FaceOf(breakButton), "Hammer", {-120, 0}, {84, 84},
             art::IconSprite(art::Icon::Hammer), pal::Cream);
    ui::Text(ui::FaceOf(breakButton), "Label", ui::Tr("break"), {40, 0}, {250, 100}, 54,
             pal::Cream);
    out.breakButtonObject = &breakButton.Owner();
    out.breakButton = &breakButton;
    out.playUiContainer->SetActive(false);
}

void BuildTrapPanel(engine::SceneObject& root, HudParts& out) {
    // A dim over everything below, a frame where the centred rectangle ad appears, and the close
    // button above the rectangle's largest size (300 x 250 points: at most 900 x 750 units of the
    // canvas), so that no ad covers it.
    engine::SceneObject& trap = ui::Fill(root, "TrapModal");
    auto& dim = trap.AddComponent<engine::Image>();
    dim.color = pal::Dim;
    ui::Panel(trap, "Frame", {0, 40}, {980, 1060}, pal::Paper);
    ui::Text(trap, "Caption", ui::Tr("trap_caption"), {-200, 470}, {500, 80}, 48, pal::Wood, false);
    out.trapModal = &trap.AddComponent<TrapModal>();
    engine::Button& close =
        ui::ChunkyButton(trap, "BtnClose", {300, 470}, {130, 130}, pal::Wood, pal::WoodDark);
    ui::Icon(ui::FaceOf(close), "Icon", {0, 0}, {76, 76}, art::IconSprite(art::Icon::Close),
             pal::Cream);
    close.onClick.Bind(*out.trapModal, &TrapModal::OnClickClose);
    trap.SetActive(false);
}

}  // namespace content
