#include "play/GameProbe.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/canvas/Button.h"
#include "engine/canvas/Canvas.h"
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
