#include "sdk/AdPlaceholders.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/canvas/Button.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/SafeAreaPanel.h"
#include "engine/core/Engine.h"
#include "engine/device/Application.h"
#include "engine/device/Screen.h"
#include "sdk/AdView.h"
#include "sdk/StartupDesc.h"

namespace sdk {
namespace {

// Above the game's canvases: banners, then rectangles, then full-screen ads.
constexpr int kBannerOrder = 30000;
constexpr int kRectangleOrder = 30001;
constexpr int kFullScreenOrder = 30010;

const engine::Color kFrame{0.13f, 0.15f, 0.22f, 1};
const engine::Color kCard{0.93f, 0.94f, 0.97f, 1};
const engine::Color kInk{0.18f, 0.2f, 0.3f, 1};
const engine::Color kTag{1.0f, 0.78f, 0.18f, 1};

// Keeps a placeholder canvas at one unit per point of the screen as it is now.
class PointScale : public engine::Component {
public:
    static float PixelsPerPoint() { return PhonePointPixels(); }

protected:
    // Applied at creation and again on each update, so a canvas that is already up follows a
    // resized window or a turned screen.
    void OnCreate() override { Apply(); }
    void OnUpdate() override { Apply(); }

private:
    void Apply() {
        if (auto* scaler = Owner().GetComponent<engine::CanvasScaler>())
            scaler->scaleFactor = PixelsPerPoint();
    }
};

engine::SceneObject& OverlayCanvas(const char* name, int order) {
    engine::Engine& e = engine::Engine::Current();
    engine::SceneObject& o = e.CreateObject(name);
    o.DontDestroyOnLoad();
    // The scaler goes on before PointScale, whose Apply looks for it on the same object and does
    // nothing when there is none.
    auto& scaler = o.AddComponent<engine::CanvasScaler>();
    scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ConstantPixelSize;
    o.AddComponent<PointScale>();
    o.AddComponent<engine::Canvas>().sortingOrder = order;
    return o;
}

// The anchor is also the pivot, so `at` is the distance between a point of the parent and the same
// point of the box. The close button, with anchor {1, 1}, offset {-12, -12} and size 44, thus
// covers 12 to 56 units in from the top right corner.
engine::SceneObject& Box(engine::SceneObject& parent, const char* name, engine::Vec2 anchor,
                         engine::Vec2 at, engine::Vec2 size, engine::Color color) {
    engine::SceneObject& o = parent.GetEngine().CreateObject(name, &parent);
    auto& rt = o.AddComponent<engine::RectTransform>();
    rt.SetAnchors(anchor, anchor);
    rt.SetPivot(anchor);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(at);
    o.AddComponent<engine::Image>().color = color;
    return o;
}

// The part of a placeholder canvas inside the screen's safe area, where a banner or a rectangle
// stands: a real ad view keeps clear of a notch and a home indicator.
engine::SceneObject& SafePart(engine::SceneObject& canvas) {
    // The object's name is part of the paths that PlaceRectangle and SetBannerBackgroundColor
    // search for; under another name they would find nothing and silently leave the ad as it is.
    engine::SceneObject& o = canvas.GetEngine().CreateObject("SafeArea", &canvas);
    o.AddComponent<engine::RectTransform>().Stretch();
    o.AddComponent<engine::SafeAreaPanel>();
    return o;
}

engine::SceneObject& FullScreen(engine::SceneObject& parent, const char* name,
                                engine::Color color) {
    engine::SceneObject& o = parent.GetEngine().CreateObject(name, &parent);
    o.AddComponent<engine::RectTransform>().Stretch();
    o.AddComponent<engine::Image>().color = color;
    return o;
}

engine::Label& Caption(engine::SceneObject& parent, const std::string& text, engine::Vec2 at,
                       engine::Vec2 size, float fontSize, engine::Color color) {
    engine::SceneObject& o = parent.GetEngine().CreateObject("Caption", &parent);
    auto& rt = o.AddComponent<engine::RectTransform>();
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(at);
    auto& label = o.AddComponent<engine::Label>();
    label.SetText(text);
    label.fontSize = fontSize;
    label.color = color;
    label.alignment = engine::TextAlignment::MiddleCenter;
    // Text lets taps through, so a tap on the X of the close button reaches the button beneath it.
    label.raycastTarget = false;
    return label;
}

// The yellow "AD PLACEHOLDER" tag in a corner of every stand-in, in development builds: a player
// sees an ad's plain label, a developer also which stand-in drew it.
void Tag(engine::SceneObject& parent, float scale = 1) {
    if (!engine::Application::IsDevelopmentBuild()) return;
    // Box and text shrink together: the banner's scale of 0.7 gives a tag of 78.4 x 11.2 units
    // with a font size of 7.7.
    engine::SceneObject& tag = Box(parent, "Tag", {0, 1}, {0, 0}, {112 * scale, 16 * scale}, kTag);
    tag.GetComponent<engine::Image>()->raycastTarget = false;
    Caption(tag, "AD PLACEHOLDER", {0, 0}, {110 * scale, 16 * scale}, 11 * scale, kInk);
}

// The medium rectangle, 300 x 250 points, at the bottom centre or the centre.
// The medium rectangle, 300 x 250 points, at the bottom centre or the centre. Which SDK and view
// drew it is said in development builds only.
engine::SceneObject& MediumRectangle(const char* name, const std::string& source) {
    engine::SceneObject& canvas = OverlayCanvas(name, kRectangleOrder);
    engine::SceneObject& frame =
        Box(SafePart(canvas), "Rectangle", {0.5f, 0}, {0, 0}, {300, 250}, kFrame);
    // The marker sits on the frame, not on the canvas, because the frame is what measures 300 x
    // 250.
    frame.AddComponent<AdView>().kind = "rectangle";
    // The card is 8 units smaller each way, which leaves 4 units of the frame showing as a border
    // on each side.
    engine::SceneObject& inner = Box(frame, "Inner", {0.5f, 0.5f}, {0, 0}, {292, 242}, kCard);
    inner.GetComponent<engine::Image>()->raycastTarget = false;
    Caption(inner, "Ad", {0, 30}, {280, 50}, 40, kInk);
    Caption(inner, "300 x 250", {0, -14}, {280, 30}, 18, kInk.WithAlpha(0.8f));
    if (engine::Application::IsDevelopmentBuild())
        Caption(inner, source, {0, -50}, {280, 30}, 14, kInk.WithAlpha(0.7f));
    Tag(inner);
    return canvas;
}

// Anchor and pivot have to change together. With the pivot left at the bottom edge, a centred
// rectangle would stand on the middle line, 125 units too high.
void PlaceRectangle(engine::SceneObject& canvas, bool centre) {
    engine::Node* node = canvas.GetNode().Find("SafeArea/Rectangle");
    if (node == nullptr) return;
    auto* rt = node->Owner().GetComponent<engine::RectTransform>();
    const engine::Vec2 anchor = centre ? engine::Vec2{0.5f, 0.5f} : engine::Vec2{0.5f, 0};
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(anchor);
    rt->SetAnchoredPosition({0, 0});
}

// Owns its canvas: the ad leaves the screen when the last shared pointer to the view goes. The
// handle is tested before each use because the engine may have destroyed the canvas earlier.
class PlaceholderView : public RectangleAdView {
public:
    explicit PlaceholderView(engine::SceneObject& canvas) : canvas_(&canvas) {}
    ~PlaceholderView() override {
        if (canvas_) canvas_->GetEngine().Destroy(*canvas_);
    }
    void LoadAd() override {}
    void Show() override {
        if (canvas_) canvas_->SetActive(true);
    }
    void Hide() override {
        if (canvas_) canvas_->SetActive(false);
    }

private:
    engine::Handle<engine::SceneObject> canvas_;
};

}  // namespace

void PlaceholderVideo::Close() {
    // The button can be tapped again before the object is really gone; the flag keeps a second tap
    // from paying or reporting twice.
    if (closed_) return;
    closed_ = true;
    // The overlay goes first, so that an ad shown from a handler finds the screen free.
    GetEngine().Destroy(Owner());
    // OverlayOpen looks at the active flag, so switching the object off frees the screen at once,
    // even if the destruction waits.
    Owner().SetActive(false);
    if (sdk == nullptr) return;
    if (rewarded) {
        // The reward is raised before the hidden event, so a handler of the latter can already
        // know the outcome. Closing 3 seconds into a 5 second countdown leaves 2 remaining, and
        // only the hidden event follows.
        if (remaining_ <= 0) sdk->onRewardedReceivedReward.Invoke(unitId, "coins", 1);
        sdk->onRewardedHidden.Invoke(unitId);
    } else {
        sdk->onInterstitialHidden.Invoke(unitId);
    }
}

void PlaceholderVideo::OnUpdate() {
    // Unscaled time keeps the countdown running while the game has its time scale at zero.
    remaining_ -= GetEngine().Time().unscaledDeltaTime;
    if (!label || !rewarded) return;
    // Rounding up means the text never reads 0 while the reward is still pending: 4.2 seconds left
    // shows 5, and 0.3 shows 1.
    if (remaining_ > 0)
        label->SetText("Reward in " + std::to_string(static_cast<int>(std::ceil(remaining_))) +
                       " s (closing now gives no reward)");
    else
        label->SetText("Reward earned: close to collect");
}

// --- Mediation: banner, interstitial, rewarded ---------------------------------------------------

void PlaceholderAdMediationSdk::CreateBanner(const std::string&, BannerPosition) {
    // There is one banner at a time, whatever the unit id, so an earlier one is removed first. The
    // requested position is not used: the strip lies along the bottom.
    if (banner_) banner_->GetEngine().Destroy(*banner_);
    engine::SceneObject& canvas = OverlayCanvas("BannerPlaceholder", kBannerOrder);
    engine::SceneObject& strip = canvas.GetEngine().CreateObject("Strip", &SafePart(canvas));
    auto& rt = strip.AddComponent<engine::RectTransform>();
    // The anchors span the parent's full width, so the zero width in the size delta means exactly
    // as wide as the safe area.
    rt.SetAnchors({0, 0}, {1, 0});
    rt.SetPivot({0.5f, 0});
    rt.SetSizeDelta({0, kBannerPoints});
    rt.SetAnchoredPosition({0, 0});
    strip.AddComponent<engine::Image>().color = bannerColor_;
    engine::SceneObject& ad = Box(strip, "Banner", {0.5f, 0}, {0, 0}, {320, kBannerPoints}, kFrame);
    ad.AddComponent<AdView>().kind = "banner";
    engine::SceneObject& inner = Box(ad, "Inner", {0.5f, 0.5f}, {0, 0}, {316, 46}, kCard);
    inner.GetComponent<engine::Image>()->raycastTarget = false;
    Caption(inner, "Ad  320 x 50", {0, 0}, {300, 30}, 17, kInk);
    Tag(inner, 0.7f);
    // Stays hidden until ShowBanner. A show request that comes before the banner exists is
    // dropped, not remembered.
    canvas.SetActive(false);
    banner_ = &canvas;
}

void PlaceholderAdMediationSdk::SetBannerBackgroundColor(const std::string&, engine::Color color) {
    // Stored even without a banner, since CreateBanner paints the new strip with it.
    bannerColor_ = color;
    if (!banner_) return;
    if (engine::Node* strip = banner_->GetNode().Find("SafeArea/Strip"))
        strip->Owner().GetComponent<engine::Image>()->color = color;
}

void PlaceholderAdMediationSdk::ShowBanner(const std::string&) {
    if (banner_) banner_->SetActive(true);
}

void PlaceholderAdMediationSdk::HideBanner(const std::string&) {
    if (banner_) banner_->SetActive(false);
}

void PlaceholderAdMediationSdk::LoadInterstitial(const std::string& unitId) {
    // The flag is set before the event, which is raised inside this call, so a handler may show
    // the ad straight away. Listeners must be attached before loading.
    interstitialReady_ = true;
    onInterstitialLoaded.Invoke(unitId);
}

void PlaceholderAdMediationSdk::LoadRewarded(const std::string& unitId) {
    rewardedReady_ = true;
    onRewardedLoaded.Invoke(unitId);
}

void PlaceholderAdMediationSdk::OpenVideo(bool rewarded, const std::string& unitId) {
    // A show needs a free screen and a loaded ad of its own kind. A refusal leaves the ready flags
    // alone, so an ad turned away by an open overlay can be shown later; a successful show clears
    // the flag and needs a new load.
    if (OverlayOpen() || !(rewarded ? rewardedReady_ : interstitialReady_)) {
        (rewarded ? onRewardedDisplayFailed : onInterstitialDisplayFailed).Invoke(unitId, -23);
        return;
    }
    (rewarded ? rewardedReady_ : interstitialReady_) = false;
    engine::SceneObject& canvas = OverlayCanvas(
        rewarded ? "RewardedPlaceholder" : "InterstitialPlaceholder", kFullScreenOrder);
    // Parented to the canvas itself and not to a safe part, so the backdrop also covers the
    // screen's edges.
    engine::SceneObject& screen = FullScreen(canvas, "Screen", kFrame.WithAlpha(0.97f));
    screen.AddComponent<AdView>().kind = rewarded ? "rewarded" : "interstitial";
    engine::SceneObject& card = Box(screen, "Card", {0.5f, 0.5f}, {0, 30}, {300, 220}, kCard);
    card.GetComponent<engine::Image>()->raycastTarget = false;
    Caption(card, "Ad", {0, 62}, {290, 44}, 34, kInk);
    Caption(card, rewarded ? "rewarded video, full screen" : "full screen", {0, 20}, {290, 34}, 20,
            kInk);
    Tag(card);
    // Added to the canvas object because Close destroys its owner, which must be the whole
    // overlay.
    auto& countdown = canvas.AddComponent<PlaceholderVideo>();
    countdown.sdk = this;
    countdown.unitId = unitId;
    countdown.rewarded = rewarded;
    countdown.Start(rewarded ? kRewardedSeconds : 0);
    countdown.label =
        &Caption(card, rewarded ? "" : "Close the ad to go on", {0, -50}, {290, 60}, 15, kInk);
    engine::SceneObject& close = Box(screen, "Close", {1, 1}, {-12, -12}, {44, 44}, kCard);
    Caption(close, "X", {0, 0}, {44, 44}, 26, kInk);
    // The listener holds a handle instead of a reference, so a tap that arrives after the
    // component has gone does nothing.
    engine::Handle<PlaceholderVideo> handle(&countdown);
    close.AddComponent<engine::Button>().onClick.AddListener([handle] {
        if (handle) handle->Close();
    });
    // Recorded before the displayed event, so a handler that tries to open another ad is refused.
    overlay_ = &canvas;
    (rewarded ? onRewardedDisplayed : onInterstitialDisplayed).Invoke(unitId);
}

// --- Second ad network: one view per place -------------------------------------------------------

std::shared_ptr<RectangleAdView> PlaceholderAdNetworkSdk::CreateRectangleView(
    const std::string&, AdViewPosition position) {
    // The number is taken before the increment: the first view is 0, the next 1.
    const std::string source = "second ad network, view " + std::to_string(views_++);
    engine::SceneObject& canvas = MediumRectangle("AdNetworkRectanglePlaceholder", source);
    PlaceRectangle(canvas, position == AdViewPosition::Center);
    canvas.SetActive(false);
    return std::make_shared<PlaceholderView>(canvas);
}

// --- Rectangle-ad SDK: one rectangle, moved ------------------------------------------------------

void PlaceholderRectangleAdSdk::Initialize() {
    // A repeated call keeps the existing rectangle with its place and visibility.
    if (rectangle_) return;
    rectangle_ = &MediumRectangle("RectangleSdkPlaceholder", "rectangle-ad SDK");
    rectangle_->SetActive(false);
    // Applies a position that was set before there was a rectangle to move.
    Place();
}

void PlaceholderRectangleAdSdk::SetPosition(const std::string&, const std::string& vertical) {
    // Only the exact text "CENTER" centres the rectangle; other values put it at the bottom, and
    // the horizontal value is ignored.
    centre_ = vertical == "CENTER";
    Place();
}

void PlaceholderRectangleAdSdk::Place() {
    if (rectangle_) PlaceRectangle(*rectangle_, centre_);
}

void PlaceholderRectangleAdSdk::Show() {
    if (rectangle_) rectangle_->SetActive(true);
}

void PlaceholderRectangleAdSdk::Hide() {
    if (rectangle_) rectangle_->SetActive(false);
}

void UsePlaceholderAds(Services& services) {
    // Only the three ad services are replaced; the description's other services stay as they were.
    services.ads = std::make_shared<PlaceholderAdMediationSdk>();
    services.adNetwork = std::make_shared<PlaceholderAdNetworkSdk>();
    services.rectangleAds = std::make_shared<PlaceholderRectangleAdSdk>();
}

void UseSilentAds(Services& services) {
    services.ads = std::make_shared<ScriptedAdMediationSdk>();
    services.adNetwork = std::make_shared<RecordingAdNetworkSdk>();
    services.rectangleAds = std::make_shared<RecordingRectangleAdSdk>();
}

}  // namespace sdk
