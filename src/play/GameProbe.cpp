#include "play/GameProbe.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/canvas/Button.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/canvas/Font.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/device/Screen.h"
#include "lockkey/KeyController.h"
#include "lockkey/LockController.h"
#include "play/PlayShopSceneDirector.h"

namespace {

nlohmann::json ButtonJson(const engine::Button& button) {
    const auto* rt = button.GetComponent<engine::RectTransform>();
    engine::Canvas* canvas = button.Owner().GetComponentInParent<engine::Canvas>();
    if (rt == nullptr || canvas == nullptr) return nullptr;
    canvas = canvas->RootCanvas();
    float x0 = std::numeric_limits<float>::max(), y0 = x0;
    float x1 = std::numeric_limits<float>::lowest(), y1 = x1;
    for (const engine::Vec3& corner : rt->WorldCorners()) {
        const engine::Vec2 p = canvas->WorldToScreen(corner);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    auto round = [](float v) { return std::round(v * 10) / 10; };
    return {{"name", button.Owner().Name()},
            {"x", round(x0)},
            {"y", round(y0)},
            {"w", round(x1 - x0)},
            {"h", round(y1 - y0)}};
}

// A label's text as the player reads it: the markup's tags and sprites left out.
std::string ShownText(const engine::Label& label) {
    std::u32string text;
    for (const engine::TextRun& run : label.Parsed().runs) {
        if (run.kind == engine::TextRun::Kind::Text) text += run.text;
        if (run.kind == engine::TextRun::Kind::LineBreak) text += U'\n';
    }
    return engine::EncodeUtf8(text);
}

// Every label that draws something this frame, bottom first, as the canvases draw them.
nlohmann::json TextsJson(engine::Engine& engine) {
    nlohmann::json texts = nlohmann::json::array();
    auto& canvases = engine.GetService<engine::CanvasSystem>();
    for (engine::Canvas* canvas : canvases.Canvases()) {
        const engine::UiDrawList list = canvases.BuildDrawList(*canvas);
        const engine::Graphic* last = nullptr;
        for (const engine::UiDrawItem& item : list.items) {
            const engine::Graphic* g = item.graphic.Get();
            if (g == nullptr || g == last || item.vertices.empty()) continue;
            last = g;
            const auto* label = dynamic_cast<const engine::Label*>(g);
            if (label == nullptr) continue;
            bool visible = false;
            for (const engine::UiVertex& v : item.vertices) visible = visible || v.color.a > 0.01f;
            if (!visible) continue;
            if (std::string text = ShownText(*label); !text.empty()) texts.push_back(text);
        }
    }
    return texts;
}

}  // namespace

std::string GameProbeJson(engine::Engine& engine) {
    nlohmann::json j;
    j["screen"] = {engine::Screen::Width(), engine::Screen::Height()};
    j["scene"] = engine.CurrentSceneName();
    j["buttons"] = nlohmann::json::array();
    for (engine::Button* b : engine.FindObjectsOfType<engine::Button>()) {
        if (!b->Enabled() || !b->Owner().ActiveInHierarchy()) continue;
        const engine::Canvas* canvas = b->Owner().GetComponentInParent<engine::Canvas>();
        if (canvas == nullptr || !canvas->Enabled()) continue;
        if (nlohmann::json r = ButtonJson(*b); !r.is_null()) j["buttons"].push_back(std::move(r));
    }
    j["texts"] = TextsJson(engine);
    j["missing_glyphs"] = engine::Font::MissingGlyphCount();
    j["status"] = nullptr;
    j["stage"] = nullptr;
    j["key"] = nullptr;
    if (auto* director = engine.FindObjectOfType<PlayShopSceneDirector>()) {
        j["status"] = static_cast<int>(director->Status());
        if (const PlayingData* data = director->Data()) j["stage"] = data->StageNo;
        KeyController* key = director->CurrentKey();
        LockController* lock = director->CurrentLock();
        if (key != nullptr && lock != nullptr) {
            const float x = key->GetNode().LocalPosition().x;
            j["key"] = {{"pins", static_cast<int>(lock->LockPinControllers().size())},
                        {"pinsCorrect", lock->CorrectPinCount()},
                        {"x", x},
                        {"toCorrectPixels",
                         (key->CorrectPositionX() - x) / KeyController::MovePerScreenPixel()},
                        {"open", lock->IsOpend()}};
        }
    }
    return j.dump();
}
