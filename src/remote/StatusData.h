#pragma once
// The server-tuned advertising values of one status document, as a small value record rebuilt
// from the cache file on every read: the interstitial pacing, the review timing, the trap
// frequency, and the weights by which the two rectangle-ad networks share the rectangles.

#include <cstdint>
#include <string>

namespace PaxLib {

// Which network serves a rectangle.
enum class kRectAdType : int32_t {
    None = 0,
    // The second ad network: one pre-loaded rectangle view per location.
    AdNetwork = 1,
    // The rectangle-ad SDK: one rectangle moved between two positions.
    RectangleSdk = 2,
};

}  // namespace PaxLib

class StatusData {
public:
    // The store page for a review prompt.
    std::string ReviewUrl;
    // Seconds after the ad manager starts before the first interstitial may show.
    int32_t InterstitialStartSecond = 0;
    // Seconds after an interstitial before the next may show.
    int32_t InterstitialIntervalSecond = 0;
    // A review is due on every stage number that is a multiple of this; 0 means never.
    int32_t ReviewTiming = 0;
    // A trap shows on every this-many-th opportunity per location.
    int32_t TrapTimng = 0;
    // Weights of the two networks for the result-screen rectangle, then for trap rectangles.
    int32_t AdNetworkRatio = 0;
    int32_t RectangleSdkRatio = 0;
    int32_t TrapAdNetworkRatio = 0;
    int32_t TrapRectangleSdkRatio = 0;

    bool NeedLoadAdNetworkRectangle() const { return AdNetworkRatio > 0 || TrapAdNetworkRatio > 0; }
    bool NeedLoadRectangleSdkRectangle() const {
        return RectangleSdkRatio > 0 || TrapRectangleSdkRatio > 0;
    }
    // Draws the network of one rectangle, each with probability weight / sum of the weights (a
    // weight of 0 or less never wins); None when both weights are 0 or less. An opted-out player
    // who draws the second ad network gets None: there is no second draw.
    PaxLib::kRectAdType GetRectAdType(bool isTrap) const;
    // False when ReviewTiming is 0; otherwise whether stageNo is an exact multiple of it.
    bool NeedShowReview(int stageNo) const;
};
