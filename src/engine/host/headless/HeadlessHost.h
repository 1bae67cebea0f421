#pragma once
// The headless host: an engine with no window and no GPU, driven by an exact virtual clock and
// scripted touches. Tests, the autoplay bot and the benchmarks run on it. Its date and time
// (Engine::Now) is the device's date when the host was made plus the virtual real time since.

#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/device/HostDesc.h"
#include "engine/math/Vec.h"

namespace engine {

class HeadlessHost {
public:
    struct Options {
        int screenWidth = 1080;
        int screenHeight = 1920;
        double frameSeconds = 1.0 / 60.0;
        // Before each frame, while an HTTP transfer is in flight, wait up to a frame's time of
        // real time for the network: the virtual clock runs far faster than real time, and
        // without the wait a time-out in game time ends a transfer a real server would have
        // answered. The program's loops (--frames, --autoplay) set it; tests that want exact
        // frames without real waits leave it off.
        bool waitForNetwork = false;
    };

    // What the headless host provides, for the start-up description: the platform, the system
    // language from the locale environment and libcurl for HTTP; no URL opener (addresses are
    // only recorded).
    static HostDesc Describe();

    HeadlessHost();
    explicit HeadlessHost(const Options& options);
    ~HeadlessHost();

    Engine& GetEngine() { return engine_; }

    void RunFrame();
    void RunFrames(int count);
    // Runs whole frames until `seconds` of virtual time have passed (60 frames for 1.0 s).
    void RunSeconds(double seconds);

    // One scripted finger. Positions are screen pixels from the bottom left.
    void FingerDown(Vec2 position, int fingerId = 0);
    void FingerMove(Vec2 position, int fingerId = 0);
    void FingerUp(Vec2 position, int fingerId = 0);
    // The finger disappears without an ended phase, as when a phone drops a touch.
    void FingerVanish(int fingerId = 0);

    // The application goes to the background for `seconds` of virtual real time and comes back:
    // no frame runs, game time stands still, real time and the date move on.
    void SendToBackground(double seconds);

    double FrameSeconds() const { return options_.frameSeconds; }

private:
    Options options_;
    Engine engine_;
};

}  // namespace engine
