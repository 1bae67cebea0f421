#include "analytics/ReviewHelper.h"

#include "engine/device/Application.h"

namespace PaxLib {

void ReviewHelper::Request(std::string_view reviewUrl) {
    if (reviewUrl.empty()) return;
    engine::Application::OpenUrl(reviewUrl);
}

}  // namespace PaxLib
