#include "engine/net/HttpPoller.h"

namespace engine {

HttpPoller::HttpPoller(Engine& engine) : engine_(engine) {
    hook_ = engine_.AddPhaseHook(FramePhase::BeginFrame, [this](float) { Poll(); });
}

HttpPoller::~HttpPoller() {
    engine_.RemovePhaseHook(FramePhase::BeginFrame, hook_);
}

void HttpPoller::Start(std::unique_ptr<HttpRequest> request, double timeoutSeconds,
                       Completion onDone) {
    const double deadline =
        timeoutSeconds > 0 ? engine_.Time().unscaledTime + timeoutSeconds : -1.0;
    pending_.push_back({std::move(request), deadline, std::move(onDone)});
}

void HttpPoller::Poll() {
    const double now = engine_.Time().unscaledTime;
    // Callbacks may start new requests: take the finished ones out before calling any.
    std::vector<Pending> finished;
    for (size_t i = 0; i < pending_.size();) {
        Pending& p = pending_[i];
        const bool done = p.request->IsDone();
        const bool late = !done && p.deadline >= 0 && now + kTimeEpsilon >= p.deadline;
        if (!done && !late) {
            ++i;
            continue;
        }
        if (late) p.request->Abort("timed out");
        finished.push_back(std::move(p));
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (Pending& p : finished)
        if (p.onDone) p.onDone(*p.request);
}

}  // namespace engine
