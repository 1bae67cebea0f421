/*
 * Brings the ad SDKs up and takes them down around one live manager. OnCreate() claims the static
 * handle and picks up the three SDKs, and OnStart() begins mediation. From there start-up is
 * driven by events: the initialised event leads to OnSdkInitialized(), which arms the banner, the
 * interstitial and the rewarded video. Handlers on mediation events go through Subscribe(), which
 * also queues the undo step that OnDestroy() runs. Rectangles take a separate path through
 * SetupRectangle(), which depends on the status data and not on the mediation events.
 */
#include "ads/AdManager.h"

#include <algorithm>
#include <cmath>

#include "base/AppConfigReader.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "engine/device/Screen.h"
#include "remote/RookOptOut.h"
#include "remote/StatusDataReader.h"
#include "util/BehaviourExtensions.h"

namespace PaxLib {

void AdManager::OnCreate() {
    if (AdManager* live = _mInstance.Get(); live != nullptr && live != this) {
        // A second ad manager is a mistake of the scene: it is refused and removes itself.
        engine::LogLine() << "InvalidOperation: a second AdManager was refused";
        // OnStart() and OnDestroy() both test this flag, so a refused manager neither starts the
        // SDK nor clears the handle that belongs to the live one.
        refused_ = true;
        SetEnabled(false);
        GetEngine().Destroy(*this);
        return;
    }
    _mInstance = this;
    // The climb stops at the topmost ancestor, or at the owner itself when it has no parent, and
    // that object is the one kept across scene loads.
    engine::SceneObject* root = &Owner();
    while (root->Parent() != nullptr) root = root->Parent();
    root->DontDestroyOnLoad();
    mediation_ = sdk::AdSdkPtr();
    adNetwork_ = sdk::AdNetworkPtr();
    rectangleSdk_ = sdk::RectangleAdsPtr();
}

void AdManager::OnStart() {
    // The pacing clock gets its base before Setup() runs, so whatever Setup() sets off already
    // finds a start time.
    if (refused_) return;
    _mLastShowInterstitialDateTime = Now();
    Setup();
}

// Runs the queued undo steps in the order of subscription, then frees the handle, so that a
// manager created later finds no live instance and is accepted.
void AdManager::OnDestroy() {
    if (refused_ || _mInstance.Get() != this) return;
    for (auto& drop : unsubscribe_) drop();
    unsubscribe_.clear();
    _mInstance.Reset();
}

// Wraps a handler so that it receives the manager first and then the event's own arguments: a
// failed banner load calls handler(manager, unitId, code). The listener holds a handle instead of
// `this`, so an event that arrives when the manager is gone does nothing. Pass only events that
// belong to mediation_, because that is the one SDK the undo step keeps alive.
template <class... Args, class F>
void AdManager::Subscribe(engine::Event<Args...>& event, F handler) {
    engine::Handle<AdManager> self(this);
    const engine::ListenerId id = event.Add([self, handler](Args... args) {
        if (AdManager* m = self.Get()) handler(*m, args...);
    });
    // The SDK outlives its events' subscriptions: the lambda holds it.
    unsubscribe_.push_back([sdk = mediation_, &event, id] { event.Remove(id); });
}

engine::DateTime AdManager::Now() const {
    return GetEngine().Now();
}

// Works the id out afresh on each call. An empty result is the off switch: the banner calls and
// both load methods then do nothing, and BannerBandPixels() gives 0. Both selections below must
// stay in step, and their last branch takes any kind that is neither banner nor interstitial.
std::string AdManager::UnitId(sdk::AdKind kind) const {
    AppConfigReader& config = AppConfigReader::Instance();
    std::string id = kind == sdk::AdKind::Banner         ? config.MediationBannerAdUnitId()
                     : kind == sdk::AdKind::Interstitial ? config.MediationInterstitialAdUnitId()
                                                         : config.MediationRewardedAdUnitId();
    // A unit id the settings file gives empty switches its kind off; only one it leaves out
    // takes the SDK's own id.
    const char* field = kind == sdk::AdKind::Banner         ? "MediationBannerAdUnitId"
                        : kind == sdk::AdKind::Interstitial ? "MediationInterstitialAdUnitId"
                                                            : "MediationRewardedAdUnitId";
    if (id.empty() && mediation_ && !config.GivesSecret(AppConfigReader::PlatformField(field)))
        id = mediation_->FallbackUnitId(kind);
    return id;
}
std::string AdManager::BannerUnitId() const {
    return UnitId(sdk::AdKind::Banner);
}
std::string AdManager::InterstitialUnitId() const {
    return UnitId(sdk::AdKind::Interstitial);
}
std::string AdManager::RewardedUnitId() const {
    return UnitId(sdk::AdKind::Rewarded);
}

// --- Start-up -----------------------------------------------------------------------------------

void AdManager::Setup() {
    if (_mAlreadySetup) return;
    _mAlreadySetup = true;
    // Subscribed before Initialize(), as an SDK that reports back during that call would otherwise
    // go unheard.
    Subscribe(mediation_->onSdkInitialized, [](AdManager& m) { m.OnSdkInitialized(); });
    mediation_->SetSdkKey(AppConfigReader::Instance().MediationSdkKey());
    mediation_->Initialize();
}

void AdManager::OnSdkInitialized() {
    engine::LogLine() << "ads: the mediation SDK is initialised";
    SetupBanner();
    SetupInterstitial();
    SetupRewarded();
}

void AdManager::SetupBanner() {
    const std::string unitId = BannerUnitId();
    // Without a unit the banner gets no subscriptions at all, whereas the other two kinds
    // subscribe regardless and only skip the load.
    if (unitId.empty()) return;
    sdk::AdMediationSdk& s = *mediation_;
    Subscribe(s.onBannerLoaded,
              [](AdManager&, const std::string&) { engine::LogLine() << "ads: banner loaded"; });
    // A failed banner load is only logged, with no retry started here; the other two kinds pass
    // theirs to a handler of the manager.
    Subscribe(s.onBannerLoadFailed, [](AdManager&, const std::string&, int code) {
        engine::LogLine() << "ads: banner failed to load: " << code;
    });
    Subscribe(s.onBannerClicked,
              [](AdManager&, const std::string&) { engine::LogLine() << "ads: banner clicked"; });
    Subscribe(s.onBannerCollapsed,
              [](AdManager&, const std::string&) { engine::LogLine() << "ads: banner collapsed"; });
    Subscribe(s.onBannerExpanded,
              [](AdManager&, const std::string&) { engine::LogLine() << "ads: banner expanded"; });
    s.CreateBanner(unitId, sdk::BannerPosition::BottomCenter);
    s.SetBannerBackgroundColor(unitId,
                               AppConfigReader::Instance().Config().MediationBannerBackgroundColor);
    // Goes through ShowBanner() and not straight to the SDK, so a development build or an open
    // rectangle leaves the banner created but not shown.
    ShowBanner();
}

void AdManager::SetupInterstitial() {
    sdk::AdMediationSdk& s = *mediation_;
    Subscribe(s.onInterstitialLoaded,
              [](AdManager& m, const std::string&) { m._mRetryInterstitialAttempt = 0; });
    Subscribe(s.onInterstitialLoadFailed,
              [](AdManager& m, const std::string&, int code) { m.OnInterstitialLoadFailed(code); });
    Subscribe(s.onInterstitialDisplayed, [](AdManager&, const std::string&) {
        engine::LogLine() << "ads: interstitial displayed";
    });
    Subscribe(s.onInterstitialDisplayFailed, [](AdManager& m, const std::string&, int code) {
        m.OnInterstitialDisplayFailed(code);
    });
    Subscribe(s.onInterstitialHidden,
              [](AdManager& m, const std::string&) { m.OnInterstitialHidden(); });
    Subscribe(s.onInterstitialClicked, [](AdManager&, const std::string&) {
        engine::LogLine() << "ads: interstitial clicked";
    });
    // The load comes last, so that its result finds the handlers above in place.
    LoadInterstitial();
}

void AdManager::SetupRewarded() {
    sdk::AdMediationSdk& s = *mediation_;
    Subscribe(s.onRewardedLoaded,
              [](AdManager& m, const std::string&) { m._mRetryRewardedAttempt = 0; });
    Subscribe(s.onRewardedLoadFailed,
              [](AdManager& m, const std::string&, int code) { m.OnRewardedLoadFailed(code); });
    Subscribe(s.onRewardedDisplayFailed,
              [](AdManager& m, const std::string&, int code) { m.OnRewardedDisplayFailed(code); });
    Subscribe(s.onRewardedDisplayed, [](AdManager&, const std::string&) {
        engine::LogLine() << "ads: rewarded video displayed";
    });
    Subscribe(s.onRewardedClicked, [](AdManager&, const std::string&) {
        engine::LogLine() << "ads: rewarded video clicked";
    });
    Subscribe(s.onRewardedHidden, [](AdManager& m, const std::string&) { m.OnRewardedHidden(); });
    // The reward event only records that the reward was earned; delegateOnReward is not answered
    // here.
    Subscribe(s.onRewardedReceivedReward, [](AdManager& m, const std::string&, const std::string&,
                                             int) { m._mIsRewarded = true; });
    LoadRewarded();
}

void AdManager::LoadInterstitial() {
    const std::string unitId = InterstitialUnitId();
    if (!unitId.empty()) mediation_->LoadInterstitial(unitId);
}

void AdManager::LoadRewarded() {
    const std::string unitId = RewardedUnitId();
    if (!unitId.empty()) mediation_->LoadRewarded(unitId);
}

// Attempt 1 gives 2 s, attempt 3 gives 8 s and attempt 0 would give 1 s. Without the cap, 2^128
// would overflow a float to infinity; 2^120 is still finite.
float AdManager::RetryDelay(int32_t attempt) {
    // Beyond 2^120 s the wait is longer than any process lives; the count itself goes on.
    return std::ldexp(1.0f, std::min(attempt, 120));
}

// --- Banner -------------------------------------------------------------------------------------

void AdManager::ShowBanner() {
    // A call made while a rectangle is open leaves no request behind.
    if (engine::Application::IsDevelopmentBuild() || rectangleShown_) return;
    const std::string unitId = BannerUnitId();
    if (!unitId.empty() && mediation_) mediation_->ShowBanner(unitId);
}

float AdManager::BannerBandPixels() {
    const AdManager* m = Instance();
    // Open rectangles are not considered, so the band keeps its height while the banner is hidden
    // for one.
    if (m == nullptr || !m->mediation_ || engine::Application::IsDevelopmentBuild()) return 0;
    return m->BannerUnitId().empty() ? 0 : m->mediation_->BannerBandPixels();
}

void AdManager::HideBanner() {
    if (engine::Application::IsDevelopmentBuild()) return;
    const std::string unitId = BannerUnitId();
    if (!unitId.empty() && mediation_) mediation_->HideBanner(unitId);
}

// --- Rectangle set-up ---------------------------------------------------------------------------

bool AdManager::NeedRectangle() {
    // The device's own screen: the drawing size is lowered at start-up and fitted to a portrait
    // stage, so a 640 x 960 device draws at 432 x 768.
    const int w = engine::Screen::DeviceWidth();
    const int h = engine::Screen::DeviceHeight();
    // Only an exact match counts: 960 x 640 gives false, 640 x 1136 gives true.
    return !((w == 640 && h == 960) || (w == 960 && h == 640));
}

// May be called again: each source has its own guard against a second set-up. The status data is
// read anew each time, so a later call can add a source that the earlier weights ruled out. One
// call can prepare both.
void AdManager::SetupRectangle() {
    if (engine::Application::IsDevelopmentBuild()) return;
    if (!NeedRectangle()) return;
    const StatusData status = StatusDataReader::ReadStatusData(false);
    if (status.NeedLoadAdNetworkRectangle()) SetupAdNetworkRectangle();
    if (status.NeedLoadRectangleSdkRectangle()) SetupRectangleSdkRectangle();
}

void AdManager::SetupAdNetworkRectangle() {
    if (RookOptOut::NeedOptOut()) return;
    // Views are made once per process; a second call would only leak the first set.
    if (!_mAdNetworkRectangleViews.empty()) return;
    AppConfigReader& config = AppConfigReader::Instance();
    std::string unitId = config.Config().AdNetworkRectangleUnitId_Android;
    // The same rule as in UnitId(): an id given as empty stays empty and no view is made, while
    // one left out takes the network's own.
    if (unitId.empty() && !config.GivesSecret("AdNetworkRectangleUnitId_Android"))
        unitId = adNetwork_->FallbackUnitId();
    if (unitId.empty()) return;
    // Runs from 0 to 6, so a view's index in the vector equals its location's value: Trap2 is 3
    // and its view is element 3. Changing the order of either breaks that match.
    for (int32_t location = 0; location < static_cast<int32_t>(kRectangleLocation::END);
         ++location) {
        const sdk::AdViewPosition position =
            location == static_cast<int32_t>(kRectangleLocation::Result)
                ? sdk::AdViewPosition::Bottom
                : sdk::AdViewPosition::Center;
        std::shared_ptr<sdk::RectangleAdView> view =
            adNetwork_->CreateRectangleView(unitId, position);
        // Each view requests its own ad now and stays hidden, so set-up starts seven loads.
        view->LoadAd();
        view->Hide();
        _mAdNetworkRectangleViews.push_back(std::move(view));
    }
}

void AdManager::SetupRectangleSdkRectangle() {
    if (rectangleSdkReady_) return;
    rectangleSdkReady_ = true;
    const AppConfig& config = AppConfigReader::Instance().Config();
    sdk::RectangleAdSdk& rectangle = *rectangleSdk_;
    // Ids, type and position are all handed over before Initialize(), and the rectangle is hidden
    // straight after it, so it starts out of sight like the network's views.
    rectangle.SetLocationIds(config.RectangleSdkLocationId_iOS,
                             config.RectangleSdkLocationId_Android);
    rectangle.SetAdType("RECT");
    rectangle.SetIosEasyPositioning(true);
    rectangle.SetPosition("CENTER", "BOTTOM");
    rectangle.Initialize();
    rectangle.Hide();
}

}  // namespace PaxLib
