#include "content/Popups.h"

#include "content/Sprites.h"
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

    engine::SceneObject& back = e.CreateObject("Back", &bubble);
    back.AddComponent<engine::RectTransform>().Stretch();
    auto& image = back.AddComponent<engine::Image>();
    image.sprite = shop_art::BubbleSprite();
    image.raycastTarget = false;

    engine::SceneObject& text = e.CreateObject("Text", &bubble);
    auto& textRect = text.AddComponent<engine::RectTransform>();
    textRect.Stretch();
    // Centred on the round part of the bubble, above its tail.
    textRect.SetOffsetMin({16, 60});
    textRect.SetOffsetMax({-16, -12});
    auto& label = text.AddComponent<engine::Label>();
    label.spriteSheet = shop_art::EmojiSheet();
    label.fontSize = 120;
    label.alignment = engine::TextAlignment::MiddleCenter;
    label.wordWrap = false;
    label.raycastTarget = false;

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
