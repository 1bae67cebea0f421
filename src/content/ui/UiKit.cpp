#include "content/ui/UiKit.h"

#include <algorithm>

#include "base/LocalizeManager.h"

#include "engine/core/Engine.h"
#include "ui/PaxBtnAnimation.h"

namespace content::ui {

engine::SceneObject& Rect(engine::SceneObject& parent, const std::string& name, engine::Vec2 at,
                          engine::Vec2 size) {
    engine::SceneObject& o = parent.GetEngine().CreateObject(name, &parent);
    o.SetLayer(parent.Layer());
    auto& rt = o.AddComponent<engine::RectTransform>();
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(at);
    return o;
}

engine::SceneObject& Fill(engine::SceneObject& parent, const std::string& name) {
    engine::SceneObject& o = parent.GetEngine().CreateObject(name, &parent);
    o.SetLayer(parent.Layer());
    o.AddComponent<engine::RectTransform>().Stretch();
    return o;
}

engine::Image& Panel(engine::SceneObject& parent, const std::string& name, engine::Vec2 at,
                     engine::Vec2 size, engine::Color color) {
    auto& image = Rect(parent, name, at, size).AddComponent<engine::Image>();
    image.sprite = art::RoundedPanel();
    image.type = engine::Image::Type::Sliced;
    image.color = color;
    return image;
}

engine::Image& Icon(engine::SceneObject& parent, const std::string& name, engine::Vec2 at,
                    engine::Vec2 size, std::shared_ptr<const engine::Sprite> sprite,
                    engine::Color color) {
    auto& image = Rect(parent, name, at, size).AddComponent<engine::Image>();
    image.sprite = std::move(sprite);
    image.preserveAspect = true;
    image.color = color;
    image.raycastTarget = false;
    return image;
}

std::string Tr(std::string_view key) {
    return PaxLib::Localized(key);
}

engine::Label& Text(engine::SceneObject& parent, const std::string& name, const std::string& text,
                    engine::Vec2 at, engine::Vec2 size, float fontSize, engine::Color color,
                    bool bold, engine::TextAlignment alignment) {
    auto& label = Rect(parent, name, at, size).AddComponent<engine::Label>();
    label.SetText(bold ? "<b>" + text + "</b>" : text);
    label.fontSize = fontSize;
    label.autoSize = true;
    label.fontSizeMax = fontSize;
    label.fontSizeMin = fontSize * kTextFloor;
    label.color = color;
    label.alignment = alignment;
    label.raycastTarget = false;
    label.spriteSheet = art::EmojiSheet();
    return label;
}

engine::Button& ChunkyButton(engine::SceneObject& parent, const std::string& name, engine::Vec2 at,
                             engine::Vec2 size, engine::Color face, engine::Color shadow) {
    engine::Image& plate = Panel(parent, name, at, size, shadow);
    Panel(plate.Owner(), "Face", {0, 10}, {size.x, size.y - 14}, face).raycastTarget = false;
    auto& button = plate.Owner().AddComponent<engine::Button>();
    plate.Owner().AddComponent<PaxAnimation::PaxBtnAnimation>();
    return button;
}

void ShrinkToFit::OnLateUpdate() {
    const auto* own = GetComponent<engine::RectTransform>();
    const engine::RectTransform* room = area.Get();
    if (own == nullptr || room == nullptr) return;
    const engine::Vec2 size = own->SizeDelta();
    const engine::Rect r = room->LocalRect();
    if (size.x <= 0 || size.y <= 0 || r.width <= 0 || r.height <= 0) return;
    const float s = std::min({1.0f, r.width / size.x, r.height / size.y});
    if (GetNode().LocalScale().x != s) GetNode().SetLocalScale({s, s, 1});
}

engine::SceneObject& FaceOf(engine::Button& button) {
    return button.GetNode().Child(0).Owner();
}

}  // namespace content::ui
