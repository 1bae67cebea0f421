#pragma once
// An engine service that carries HTTP requests to their end for callers that want a completion
// callback rather than a poll of their own: it polls each request at the start of every frame
// and calls its callback on the main thread once, when the request is done or its time-out in
// unscaled game time has passed (the request then reads as done with the error "timed out").
// Requests still running when the engine goes away are aborted without a callback.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/net/HttpRequest.h"

namespace engine {

class HttpPoller : public Service {
public:
    using Completion = std::function<void(HttpRequest& request)>;

    explicit HttpPoller(Engine& engine);
    ~HttpPoller() override;

    // Takes over `request`; `onDone` runs in a later frame. A time-out of 0 or less means none.
    void Start(std::unique_ptr<HttpRequest> request, double timeoutSeconds, Completion onDone);
    size_t PendingCount() const { return pending_.size(); }

private:
    struct Pending {
        std::unique_ptr<HttpRequest> request;
        double deadline;  // unscaled game time; < 0 for none
        Completion onDone;
    };
    void Poll();

    Engine& engine_;
    ListenerId hook_ = 0;
    std::vector<Pending> pending_;
};

}  // namespace engine
