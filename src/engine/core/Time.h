#pragma once
// Game time as the frame loop advances it, and a real-time millisecond stopwatch.

#include <cstdint>

namespace engine {

// Waits and tweens compare accumulated time against a duration; this tolerance makes "0.5 s at
// 60 frames per second" end on frame 30 rather than on 31 through rounding.
constexpr double kTimeEpsilon = 1e-5;

struct FrameTime {
    float deltaTime = 0;  // scaled; the fixed step while inside a physics step
    float unscaledDeltaTime = 0;
    double time = 0;  // scaled seconds since start
    double unscaledTime = 0;
    double realtimeSinceStartup = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;  // 50 Hz
    // How far the frame has come from the last fixed step towards the next, 0..1 (set after the
    // frame's fixed steps): what drawing interpolates physics by.
    float fixedStepFraction = 0;
    float maximumDeltaTime = 1.0f / 3.0f;
    int64_t frameCount = 0;
    bool inFixedStep = false;
};

// Measures real time in milliseconds on the host's clock (the virtual clock on the headless
// host, so tests are exact).
class Stopwatch {
public:
    void Start();
    void Stop();
    void Reset();
    void Restart() {
        Reset();
        Start();
    }
    bool IsRunning() const { return running_; }
    int64_t ElapsedMilliseconds() const;

private:
    double startedAt_ = 0;
    double accumulated_ = 0;
    bool running_ = false;
};

}  // namespace engine
