#include "play/GameProbe.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string_view>
#include <utility>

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
#include "play/TrapModal.h"
#include "sdk/AdView.h"
#include "ui/AbstractModalController.h"

namespace {

struct ScreenBox {
    float x0, y0, x1, y1;
};

// The screen rectangle a UI object covers (the bounds of its corners), or nothing when it lies
// under no canvas.
std::optional<ScreenBox> ScreenBoxOf(engine::SceneObject& object) {
    const auto* rt = object.GetComponent<engine::RectTransform>();
    engine::Canvas* canvas = object.GetComponentInParent<engine::Canvas>();
    if (rt == nullptr || canvas == nullptr) return std::nullopt;
    canvas = canvas->RootCanvas();
    ScreenBox b{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (const engine::Vec3& corner : rt->WorldCorners()) {
        const engine::Vec2 p = canvas->WorldToScreen(corner);
        b = {std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
    }
    return b;
}

nlohmann::json RectJson(const ScreenBox& b) {
    auto round = [](float v) { return std::round(static_cast<double>(v) * 10) / 10; };
    return {{"x", round(b.x0)},
            {"y", round(b.y0)},
            {"w", round(b.x1 - b.x0)},
            {"h", round(b.y1 - b.y0)}};
}

// Whether a tap at some point of the box would click `button`: hit tests on a 5 x 5 grid over
// it, from 10 % to 90 % of each side.
bool TapReaches(const engine::CanvasSystem& ui, const engine::Button& button, const ScreenBox& b) {
    constexpr int kSteps = 5;
    for (int i = 0; i < kSteps; ++i)
        for (int j = 0; j < kSteps; ++j) {
            const float u = 0.1f + 0.8f * static_cast<float>(i) / (kSteps - 1);
            const float v = 0.1f + 0.8f * static_cast<float>(j) / (kSteps - 1);
            const engine::Vec2 p{b.x0 + u * (b.x1 - b.x0), b.y0 + v * (b.y1 - b.y0)};
            if (ui.ClickTargetAt(p) == &button.Owner()) return true;
        }
    return false;
}

// Whether the modal a button belongs to (if any) acts on its taps: not before it shows, not while
// it goes.
bool ModalTakesTaps(engine::Button& button) {
    const auto* modal = button.Owner().GetComponentInParent<PaxLib::AbstractModalController>();
    return modal == nullptr || modal->UserInteractionEnabled();
}

// --- The fields, one function each -------------------------------------------------------------

void ScreenField(engine::Engine&, nlohmann::json& j) {
    j["screen"] = {engine::Screen::Width(), engine::Screen::Height()};
}

void SceneField(engine::Engine& engine, nlohmann::json& j) {
    j["scene"] = engine.CurrentSceneName();
    j["frame"] = engine.Time().frameCount;
}

void PlayField(engine::Engine& engine, nlohmann::json& j) {
    j["status"] = nullptr;
    j["stage"] = nullptr;
    if (auto* director = engine.FindObjectOfType<PlayShopSceneDirector>()) {
        j["status"] = static_cast<int>(director->Status());
        if (const PlayingData* data = director->Data()) j["stage"] = data->StageNo;
    }
}

void ModalsField(engine::Engine& engine, nlohmann::json& j) {
    nlohmann::json& out = j["modals"] = nlohmann::json::array();
    for (auto* modal : engine.FindObjectsOfType<PaxLib::AbstractModalController>())
        if (modal->Enabled() && modal->Owner().ActiveInHierarchy())
            out.push_back(modal->Owner().Name());
    for (auto* trap : engine.FindObjectsOfType<TrapModal>())
        if (trap->Owner().ActiveInHierarchy()) out.push_back(trap->Owner().Name());
}

void ButtonsField(engine::Engine& engine, nlohmann::json& j) {
    nlohmann::json& out = j["buttons"] = nlohmann::json::array();
    const engine::CanvasSystem& ui = engine.GetService<engine::CanvasSystem>();
    for (engine::Button* b : engine.FindObjectsOfType<engine::Button>()) {
        if (!b->Enabled() || !b->Owner().ActiveInHierarchy()) continue;
        const engine::Canvas* canvas = b->Owner().GetComponentInParent<engine::Canvas>();
        if (canvas == nullptr || !canvas->Enabled()) continue;
        const std::optional<ScreenBox> box = ScreenBoxOf(b->Owner());
        if (!box || !TapReaches(ui, *b, *box) || !ModalTakesTaps(*b)) continue;
        nlohmann::json r = RectJson(*box);
        r["name"] = b->Owner().Name();
        out.push_back(std::move(r));
    }
}

void AdsField(engine::Engine& engine, nlohmann::json& j) {
    nlohmann::json& out = j["ads"] = nlohmann::json::array();
    for (sdk::AdView* ad : engine.FindObjectsOfType<sdk::AdView>()) {
        if (!ad->Enabled() || !ad->Owner().ActiveInHierarchy()) continue;
        const std::optional<ScreenBox> box = ScreenBoxOf(ad->Owner());
        if (!box) continue;
        nlohmann::json r = RectJson(*box);
        r["kind"] = ad->kind;
        out.push_back(std::move(r));
    }
}

void KeyField(engine::Engine& engine, nlohmann::json& j) {
    j["key"] = nullptr;
    auto* director = engine.FindObjectOfType<PlayShopSceneDirector>();
    if (director == nullptr) return;
    KeyController* key = director->CurrentKey();
    LockController* lock = director->CurrentLock();
    if (key == nullptr || lock == nullptr) return;
    const float x = key->GetNode().LocalPosition().x;
    j["key"] = {
        {"pins", static_cast<int>(lock->LockPinControllers().size())},
        {"pinsCorrect", lock->CorrectPinCount()},
        {"x", x},
        {"toCorrectPixels", (key->CorrectPositionX() - x) / KeyController::MovePerScreenPixel()},
        {"open", lock->IsOpend()}};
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

// Every label that draws something visible now, bottom first, as the canvases draw them.
void TextsField(engine::Engine& engine, nlohmann::json& j) {
    nlohmann::json texts = nlohmann::json::array();
    auto& canvases = engine.GetService<engine::CanvasSystem>();
    engine::UiDrawList list;
    for (engine::Canvas* canvas : canvases.Canvases()) {
        canvases.BuildDrawList(*canvas, list);
        const engine::Graphic* last = nullptr;
        for (const engine::UiDrawItem& item : list.items) {
            const engine::Graphic* g = item.graphic.Get();
            if (g == nullptr || g == last || item.vertices.empty()) continue;
            last = g;
            const auto* label = dynamic_cast<const engine::Label*>(g);
            if (label == nullptr) continue;
            const bool visible =
                std::any_of(item.vertices.begin(), item.vertices.end(),
                            [](const engine::UiVertex& v) { return v.color.a > 0.01f; });
            if (!visible) continue;
            if (std::string text = ShownText(*label); !text.empty()) texts.push_back(text);
        }
    }
    j["texts"] = std::move(texts);
}

void MissingGlyphsField(engine::Engine&, nlohmann::json& j) {
    j["missing_glyphs"] = engine::Font::MissingGlyphCount();
}

using Field = void (*)(engine::Engine&, nlohmann::json&);
constexpr Field kFields[] = {ScreenField, SceneField, PlayField,  ModalsField,       ButtonsField,
                             AdsField,    KeyField,   TextsField, MissingGlyphsField};

// A rectangle in whole pixels, to compare.
nlohmann::json Whole(const nlohmann::json& r) {
    return nlohmann::json::array(
        {std::lround(r["x"].get<double>()), std::lround(r["y"].get<double>()),
         std::lround(r["w"].get<double>()), std::lround(r["h"].get<double>())});
}

}  // namespace

nlohmann::json GameProbe(engine::Engine& engine) {
    nlohmann::json j = nlohmann::json::object();
    for (Field field : kFields) field(engine, j);
    return j;
}

std::string GameProbeJson(engine::Engine& engine) {
    return GameProbe(engine).dump();
}

// What makes a line: the screen, scene, status and modals, and each button and ad by name (or
// kind) with the rectangle where it last rested. A new one rests where it appears; one that moves
// keeps its last rest until it stands still again (the same rectangle two frames running).
std::string GameProbeLog::ChangeKey(const nlohmann::json& now) {
    nlohmann::json key = {{"screen", now["screen"]},
                          {"scene", now["scene"]},
                          {"status", now["status"]},
                          {"modals", now["modals"]}};
    std::map<std::string, nlohmann::json> rests;
    for (const char* list : {"buttons", "ads"}) {
        const char* id = std::string_view(list) == "buttons" ? "name" : "kind";
        nlohmann::json& out = key[list] = nlohmann::json::array();
        const nlohmann::json& was = lastProbe_.is_object() && lastProbe_.contains(list)
                                        ? lastProbe_[list]
                                        : nlohmann::json::array();
        for (size_t i = 0; i < now[list].size(); ++i) {
            const nlohmann::json& item = now[list][i];
            const std::string slot =
                std::string(list) + "/" + std::to_string(i) + "/" + item[id].get<std::string>();
            const nlohmann::json rect = Whole(item);
            const bool seen = i < was.size() && was[i][id] == item[id];
            const auto kept = rests_.find(slot);
            const bool still = seen && Whole(was[i]) == rect;
            nlohmann::json rest = !seen || still || kept == rests_.end() ? rect : kept->second;
            out.push_back({item[id], rest});
            rests[slot] = std::move(rest);
        }
    }
    rests_ = std::move(rests);
    return key.dump();
}

GameProbeLog::GameProbeLog(engine::Engine& engine, const std::string& path) : engine_(engine) {
    file_ = std::fopen(path.c_str(), "a");
    if (file_ == nullptr) return;
    hook_ = engine_.AddPhaseHook(engine::FramePhase::EndOfFrame, [this](float) { Look(); });
}

GameProbeLog::GameProbeLog(engine::Engine& engine, std::FILE* stream, std::string prefix)
    : engine_(engine), file_(stream), ownsFile_(false), prefix_(std::move(prefix)) {
    if (file_ == nullptr) return;
    hook_ = engine_.AddPhaseHook(engine::FramePhase::EndOfFrame, [this](float) { Look(); });
}

GameProbeLog::~GameProbeLog() {
    if (hook_ != 0) engine_.RemovePhaseHook(engine::FramePhase::EndOfFrame, hook_);
    if (file_ != nullptr && ownsFile_) std::fclose(file_);
}

void GameProbeLog::Look() {
    if (file_ == nullptr) return;
    // A scene loaded at the end of this frame is not laid out yet: lay it out as the next frame
    // will before anyone sees it.
    engine_.GetService<engine::CanvasSystem>().LayoutAll();
    nlohmann::json probe = GameProbe(engine_);
    std::string key = ChangeKey(probe);
    if (key != lastKey_) {
        const std::string line = probe.dump();
        std::fprintf(file_, "%s%s\n", prefix_.c_str(), line.c_str());
        std::fflush(file_);
        ++lines_;
        lastKey_ = std::move(key);
    }
    lastProbe_ = std::move(probe);
}
