#include "engine/canvas/SafeAreaPanel.h"

#include <algorithm>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Screen.h"

namespace engine {

void SafeAreaPanel::Fit() {
    RectTransform* rt = GetComponent<RectTransform>();
    Canvas* canvas = Owner().GetComponentInParent<Canvas>();
    if (rt == nullptr || canvas == nullptr) return;
    const float f = canvas->RootCanvas()->ScaleFactor();
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    Rect safe = Screen::SafeArea();
    if (safe.width <= 0 || safe.height <= 0 || f <= 0) safe = {0, 0, w, h};
    const float band = bottomBand ? std::max(0.0f, bottomBand()) : 0.0f;
    const float left = std::clamp(safe.x, 0.0f, w), bottom = std::clamp(safe.y + band, 0.0f, h);
    const float right = std::clamp(w - safe.XMax(), 0.0f, w);
    const float top = std::clamp(h - safe.YMax(), 0.0f, h);
    const Vec2 min{left / f, bottom / f}, max{-right / f, -top / f};
    if (rt->AnchorMin() != Vec2{0, 0} || rt->AnchorMax() != Vec2{1, 1})
        rt->SetAnchors({0, 0}, {1, 1});
    if (rt->OffsetMin() != min) rt->SetOffsetMin(min);
    if (rt->OffsetMax() != max) rt->SetOffsetMax(max);
}

}  // namespace engine
