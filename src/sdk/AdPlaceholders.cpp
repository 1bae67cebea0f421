#include "sdk/AdPlaceholders.h"

#include <cmath>
#include <string>

#include "engine/canvas/Button.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/Engine.h"

namespace sdk {
namespace {

constexpr engine::Vec2 kReference{1080, 1920};

engine::SceneObject& OverlayCanvas(const char* name) {
    engine::Engine& e = engine::Engine::Current();
    engine::SceneObject& o = e.CreateObject(name);
    auto& scaler = o.AddComponent<engine::CanvasScaler>();
    scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = kReference;
    scaler.matchWidthOrHeight = 1;
    o.AddComponent<engine::Canvas>().sortingOrder = 30000;
    return o;
}

engine::SceneObject& Box(engine::SceneObject& parent, const char* name, engine::Vec2 at,
                         engine::Vec2 size, engine::Color color) {
    engine::SceneObject& o = parent.GetEngine().CreateObject(name, &parent);
    auto& rt = o.AddComponent<engine::RectTransform>();
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(at);
    o.AddComponent<engine::Image>().color = color;
    return o;
}

engine::Label& Caption(engine::SceneObject& parent, const std::string& text, engine::Vec2 at,
                       float size) {
    engine::SceneObject& o = parent.GetEngine().CreateObject("Caption", &parent);
    auto& rt = o.AddComponent<engine::RectTransform>();
    rt.SetSizeDelta({1000, size * 1.6f});
    rt.SetAnchoredPosition(at);
    auto& label = o.AddComponent<engine::Label>();
    label.SetText(text);
    label.fontSize = size;
    label.alignment = engine::TextAlignment::MiddleCenter;
    label.raycastTarget = false;
    return label;
}

// Counts a full-screen ad down; closing it reports to the SDK's listener.
class VideoCountdown : public engine::Component {
public:
    AdMediationSdk* sdk = nullptr;
    bool rewarded = false;
    float remaining = 0;
    engine::Handle<engine::Label> label;

    void Close() {
        if (AdMediationListener* l = sdk != nullptr ? sdk->Listener() : nullptr) {
            if (rewarded) {
                if (remaining <= 0) l->OnRewardedReceivedReward();
                l->OnRewardedHidden();
            } else {
                l->OnInterstitialHidden();
            }
        }
        GetEngine().Destroy(Owner());
    }

protected:
    void OnUpdate() override {
        remaining -= GetEngine().Time().unscaledDeltaTime;
        if (!label) return;
        if (remaining > 0)
            label->SetText((rewarded ? "Reward in " : "Ad ends in ") +
                           std::to_string(static_cast<int>(std::ceil(remaining))));
        else
            label->SetText(rewarded ? "Reward earned: close to collect" : "Close the ad");
    }
};

}  // namespace

void PlaceholderAdMediationSdk::OpenVideo(bool rewarded) {
    engine::SceneObject& canvas =
        OverlayCanvas(rewarded ? "RewardedPlaceholder" : "InterstitialPlaceholder");
    engine::SceneObject& screen =
        Box(canvas, "Screen", {0, 0}, kReference, {0.05f, 0.05f, 0.08f, 0.96f});
    Caption(screen, rewarded ? "Rewarded video (stand-in)" : "Interstitial (stand-in)", {0, 200},
            64);
    auto& countdown = canvas.AddComponent<VideoCountdown>();
    countdown.sdk = this;
    countdown.rewarded = rewarded;
    countdown.remaining = rewarded ? kRewardedSeconds : kInterstitialSeconds;
    countdown.label = &Caption(screen, "", {0, 40}, 56);
    engine::SceneObject& close =
        Box(screen, "Close", {420, 820}, {140, 140}, {0.9f, 0.9f, 0.9f, 1});
    Caption(close, "X", {0, 0}, 72).color = engine::Color::Black();
    engine::Handle<VideoCountdown> handle(&countdown);
    close.AddComponent<engine::Button>().onClick.AddListener([handle] {
        if (handle) handle->Close();
    });
    overlay_ = &canvas;
}

void PlaceholderAdMediationSdk::ShowRectangle(bool centre) {
    HideRectangle();
    engine::SceneObject& canvas = OverlayCanvas("RectanglePlaceholder");
    const engine::Vec2 size{300 * 2.4f, 250 * 2.4f};
    const float y = centre ? 0 : -kReference.y / 2 + size.y / 2;
    engine::SceneObject& box = Box(canvas, "Rectangle", {0, y}, size, {0.85f, 0.88f, 0.95f, 1});
    Caption(box, "Ad 300 x 250 (stand-in)", {0, 0}, 48).color = {0.2f, 0.25f, 0.4f, 1};
    rectangle_ = &canvas;
}

void PlaceholderAdMediationSdk::HideRectangle() {
    if (rectangle_) engine::Engine::Current().Destroy(*rectangle_);
    rectangle_.Reset();
}

}  // namespace sdk
