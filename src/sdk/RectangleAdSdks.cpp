/*
 * Makes the recording rectangle views and hands out the installed ad SDKs. Each view writes into
 * the record of the SDK object that made it, so one list holds creations and view calls in the
 * order they came.
 */
#include "sdk/RectangleAdSdks.h"

#include "sdk/StartupDesc.h"

namespace sdk {
namespace {

class RecordingView : public RectangleAdView {
public:
    RecordingView(std::shared_ptr<std::vector<std::string>> calls, std::string prefix)
        : calls_(std::move(calls)), prefix_(std::move(prefix)) {}
    void LoadAd() override { calls_->push_back(prefix_ + "LoadAd"); }
    void Show() override { calls_->push_back(prefix_ + "Show"); }
    void Hide() override { calls_->push_back(prefix_ + "Hide"); }

private:
    std::shared_ptr<std::vector<std::string>> calls_;
    std::string prefix_;
};

}  // namespace

std::shared_ptr<RectangleAdView> RecordingAdNetworkSdk::CreateRectangleView(
    const std::string&, AdViewPosition position) {
    // Taken before the counter moves, so the first view writes "0.LoadAd" and the second
    // "1.LoadAd"; the creation entry itself carries no number.
    const size_t index = views_;
    ++views_;
    calls_->push_back(std::string("CreateRectangleView(") +
                      (position == AdViewPosition::Bottom ? "Bottom" : "Center") + ")");
    return std::make_shared<RecordingView>(calls_, std::to_string(index) + ".");
}

AdNetworkSdk& AdNetwork() {
    return *InstalledServices().adNetwork;
}
std::shared_ptr<AdNetworkSdk> AdNetworkPtr() {
    return InstalledServices().adNetwork;
}
RectangleAdSdk& RectangleAds() {
    return *InstalledServices().rectangleAds;
}
std::shared_ptr<RectangleAdSdk> RectangleAdsPtr() {
    return InstalledServices().rectangleAds;
}

}  // namespace sdk
