#include "content/ui/Popups.h"

#include "content/ui/UiArt.h"
#include "content/ui/UiKit.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"

namespace content {

namespace {
// The bubble's canvas in canvas units; the world width scales it.
constexpr engine::Vec2 kBubbleCanvasSize{256, 224};
}  // namespace

PopupTextController& AddWorldBubble(engine::Engine& e, engine::SceneObject& parent, float height,
                                    float worldWidth) {
    engine::SceneObject& bubble = e.CreateObject("Bubble", &parent);
    bubble.GetNode().SetLocalPosition({0, height, 0});
    const float scale = worldWidth / kBubbleCanvasSize.x;
    bubble.GetNode().SetLocalScale({scale, scale, scale});
    bubble.AddComponent<engine::RectTransform>().SetRootSize(kBubbleCanvasSize);
    auto& canvas = bubble.AddComponent<engine::Canvas>();
    canvas.renderMode = engine::Canvas::RenderMode::WorldSpace;
    canvas.sortingOrder = 10;

    // A paper bubble with a wooden outline and its tail pointing down at the customer.
    namespace pal = art::palette;
    ui::Panel(bubble, "Outline", {0, 24}, {248, 176}, pal::WoodDark).raycastTarget = false;
    engine::Image& tail = ui::Panel(bubble, "Tail", {0, -58}, {56, 56}, pal::WoodDark);
    tail.raycastTarget = false;
    tail.GetNode().SetLocalEulerAngles({0, 0, 45});
    ui::Panel(bubble, "Paper", {0, 24}, {232, 160}, pal::Cream).raycastTarget = false;
    engine::Image& tip = ui::Panel(bubble, "TailPaper", {0, -50}, {44, 44}, pal::Cream);
    tip.raycastTarget = false;
    tip.GetNode().SetLocalEulerAngles({0, 0, 45});

    engine::Label& label =
        ui::Text(bubble, "Text", "", {0, 24}, {232, 150}, 120, engine::Color::White(), false);
    label.wordWrap = false;

    auto& popup = parent.AddComponent<PopupTextController>();
    popup._mText = &label;
    return popup;
}

void RegisterPopupTemplates(engine::Engine& e) {
    e.RegisterTemplate(kThanksPopupPath, [](engine::SceneObject& root) {
        PopupTextController& popup =
            AddWorldBubble(root.GetEngine(), root, kThanksPopupHeight, 0.62f);
        popup.SetText("<sprite index=1>");
    });
}

}  // namespace content
