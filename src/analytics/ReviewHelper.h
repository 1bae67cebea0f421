#pragma once
// The store review prompt. This build has no in-app review dialog: a review request opens the
// store page in the system's browser.

#include <string_view>

namespace PaxLib {

class ReviewHelper {
public:
    ReviewHelper() = delete;
    static bool CanUseReviewController() { return false; }
    static void Request(std::string_view reviewUrl);
};

}  // namespace PaxLib
