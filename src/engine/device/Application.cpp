#include "engine/device/Application.h"

#include <cctype>
#include <cstddef>

#include "engine/core/Log.h"
#include "engine/device/HostDesc.h"

namespace engine {
namespace {
struct State {
    int targetFrameRate = -1;
    std::string lastUrl;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

bool Application::IsDevelopmentBuild() {
    return InstalledHost().developmentBuild.value_or(TD_DEVELOPMENT_BUILD != 0);
}

const std::string& Application::Version() {
    return InstalledHost().version;
}

const std::string& Application::SystemLanguage() {
    return InstalledHost().systemLanguage;
}

RuntimePlatform Application::Platform() {
    return InstalledHost().platform;
}

int Application::TargetFrameRate() {
    return S().targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
    S().targetFrameRate = fps;
}

bool Application::IsOpenableUrl(std::string_view url) {
    const auto startsWith = [url](std::string_view scheme) {
        if (url.size() < scheme.size()) return false;
        for (std::size_t i = 0; i < scheme.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

void Application::OpenUrl(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        LogLine() << "OpenUrl: refused an address that is not http or https";
        return;
    }
    S().lastUrl = std::string(url);
    if (const auto& opener = InstalledHost().openUrl) opener(S().lastUrl);
}
const std::string& Application::LastOpenedUrl() {
    return S().lastUrl;
}

}  // namespace engine
