#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine {
namespace {
double Now() {
    const Engine* e = Engine::CurrentOrNull();
    return e != nullptr ? e->Time().realtimeSinceStartup : 0.0;
}
}  // namespace

void Stopwatch::Start() {
    if (running_) return;
    startedAt_ = Now();
    running_ = true;
}

void Stopwatch::Stop() {
    if (!running_) return;
    accumulated_ += Now() - startedAt_;
    running_ = false;
}

void Stopwatch::Reset() {
    accumulated_ = 0;
    running_ = false;
}

int64_t Stopwatch::ElapsedMilliseconds() const {
    const double seconds = accumulated_ + (running_ ? Now() - startedAt_ : 0.0);
    // Whole milliseconds, with a margin against accumulated rounding of frame deltas.
    return static_cast<int64_t>(seconds * 1000.0 + 1e-6);
}

namespace routine_detail {
void BeginWait(RoutineWait& wait, RoutineWait::Kind kind, double seconds) {
    const Engine& e = Engine::Current();
    wait.kind = kind;
    wait.sinceFrame = e.Time().frameCount;
    wait.until =
        (kind == RoutineWait::Kind::RealTime ? e.Time().unscaledTime : e.Time().time) + seconds;
    wait.predicate = nullptr;
}
}  // namespace routine_detail

}  // namespace engine
