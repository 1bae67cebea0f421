#include "sdk/RectangleAdSdks.h"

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

std::shared_ptr<AdNetworkSdk>& AdNetworkSlot() {
    static std::shared_ptr<AdNetworkSdk> sdk = std::make_shared<RecordingAdNetworkSdk>();
    return sdk;
}

std::shared_ptr<RectangleAdSdk>& RectangleSlot() {
    static std::shared_ptr<RectangleAdSdk> sdk = std::make_shared<RecordingRectangleAdSdk>();
    return sdk;
}

}  // namespace

std::shared_ptr<RectangleAdView> RecordingAdNetworkSdk::CreateRectangleView(
    const std::string&, AdViewPosition position) {
    const size_t index = views_;
    ++views_;
    calls_->push_back(std::string("CreateRectangleView(") +
                      (position == AdViewPosition::Bottom ? "Bottom" : "Center") + ")");
    return std::make_shared<RecordingView>(calls_, std::to_string(index) + ".");
}

AdNetworkSdk& AdNetwork() {
    return *AdNetworkSlot();
}
std::shared_ptr<AdNetworkSdk> AdNetworkPtr() {
    return AdNetworkSlot();
}
void SetAdNetwork(std::shared_ptr<AdNetworkSdk> sdk) {
    AdNetworkSlot() = sdk ? std::move(sdk) : std::make_shared<RecordingAdNetworkSdk>();
}
RectangleAdSdk& RectangleAds() {
    return *RectangleSlot();
}
std::shared_ptr<RectangleAdSdk> RectangleAdsPtr() {
    return RectangleSlot();
}
void SetRectangleAds(std::shared_ptr<RectangleAdSdk> sdk) {
    RectangleSlot() = sdk ? std::move(sdk) : std::make_shared<RecordingRectangleAdSdk>();
}

}  // namespace sdk
