#include "engine/device/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {
namespace {
struct State {
    std::optional<bool> devOverride;
    std::string version = TD_VERSION;
    std::string language = "en";
    RuntimePlatform platform = RuntimePlatform::Headless;
    int targetFrameRate = -1;
    Application::UrlOpener opener;
    std::string lastUrl;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

bool Application::IsDevelopmentBuild() {
    return S().devOverride.value_or(TD_DEVELOPMENT_BUILD != 0);
}
void Application::SetDevelopmentBuildOverride(std::optional<bool> value) {
    S().devOverride = value;
}

const std::string& Application::Version() {
    return S().version;
}
void Application::SetVersion(std::string version) {
    S().version = std::move(version);
}

const std::string& Application::SystemLanguage() {
    return S().language;
}
void Application::SetSystemLanguage(std::string code) {
    S().language = std::move(code);
}

RuntimePlatform Application::Platform() {
    return S().platform;
}
void Application::SetPlatform(RuntimePlatform platform) {
    S().platform = platform;
}

int Application::TargetFrameRate() {
    return S().targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
    S().targetFrameRate = fps;
}

void Application::OpenUrl(std::string_view url) {
    S().lastUrl = std::string(url);
    if (S().opener) S().opener(S().lastUrl);
}
void Application::SetUrlOpener(UrlOpener opener) {
    S().opener = std::move(opener);
}
const std::string& Application::LastOpenedUrl() {
    return S().lastUrl;
}

bool OpenUrlWithSystemOpener(const std::string& url) {
#ifdef __EMSCRIPTEN__
    (void)url;
    return false;
#else
    // Only web addresses; anything else could make the opener run a local file.
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        LogLine() << "OpenUrl: refused a non-web address";
        return false;
    }
    std::string program = "xdg-open";
    std::string arg = url;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        LogLine() << "OpenUrl: could not start " << program;
        return false;
    }
    // Reaped asynchronously by the opener's exit; we do not wait for the browser.
    int status = 0;
    waitpid(pid, &status, WNOHANG);
    return true;
#endif
}

}  // namespace engine
