// The development-build switch: the build option, unless a test has overridden it.

#include "engine/device/Application.h"

namespace engine {
namespace {
std::optional<bool> gDevelopmentBuildOverride;
}  // namespace

bool Application::IsDevelopmentBuild() {
    return gDevelopmentBuildOverride.value_or(TD_DEVELOPMENT_BUILD != 0);
}

void Application::SetDevelopmentBuildOverride(std::optional<bool> isDevelopmentBuild) {
    gDevelopmentBuildOverride = isDevelopmentBuild;
}

}  // namespace engine
