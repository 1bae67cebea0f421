#include "engine/host/headless/HeadlessHost.h"

#include <cmath>

#include "engine/device/Screen.h"
#include "engine/host/common/Locale.h"
#include "engine/host/curl/CurlHttpTransport.h"
#include "engine/net/HttpRequest.h"

namespace engine {

HostDesc HeadlessHost::Describe() {
    HostDesc desc;
    desc.platform = RuntimePlatform::Headless;
    desc.systemLanguage = LanguageFromEnvironment();
    desc.http = std::make_shared<CurlHttpTransport>();
    return desc;
}

HeadlessHost::HeadlessHost() : HeadlessHost(Options{}) {}

HeadlessHost::HeadlessHost(const Options& options) : options_(options) {
    const DateTime start = DateTime::Now();
    engine_.SetDateClock([this, start] {
        return start.AddMilliseconds(
            static_cast<int64_t>(std::llround(engine_.Time().realtimeSinceStartup * 1000.0)));
    });
    Screen::SetSize(options.screenWidth, options.screenHeight);
    Screen::SetOrientation(options.screenWidth > options.screenHeight
                               ? ScreenOrientation::LandscapeLeft
                               : ScreenOrientation::Portrait);
}

HeadlessHost::~HeadlessHost() = default;

void HeadlessHost::RunFrame() {
    if (options_.waitForNetwork)
        HttpRequest::WaitForActivity(static_cast<int>(std::lround(options_.frameSeconds * 1000)));
    engine_.Tick(options_.frameSeconds);
}

void HeadlessHost::RunFrames(int count) {
    for (int i = 0; i < count; ++i) RunFrame();
}

void HeadlessHost::RunSeconds(double seconds) {
    RunFrames(static_cast<int>(std::llround(seconds / options_.frameSeconds)));
}

void HeadlessHost::SendToBackground(double seconds) {
    engine_.SetApplicationPaused(true);
    engine_.SetApplicationPaused(false, seconds);
}

void HeadlessHost::FingerDown(Vec2 position, int fingerId) {
    engine_.GetInput().PointerDown(fingerId, position);
}
void HeadlessHost::FingerMove(Vec2 position, int fingerId) {
    engine_.GetInput().PointerMove(fingerId, position);
}
void HeadlessHost::FingerUp(Vec2 position, int fingerId) {
    engine_.GetInput().PointerUp(fingerId, position);
}
void HeadlessHost::FingerVanish(int fingerId) {
    engine_.GetInput().PointerVanish(fingerId);
}

}  // namespace engine
