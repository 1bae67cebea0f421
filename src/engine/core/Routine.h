#pragma once
// Routines: C++20 coroutines owned by a component and resumed by the frame loop.
//
//   engine::Routine Blink(Light& light) {
//       for (;;) {
//           light.Toggle();
//           co_await engine::WaitSeconds{0.5f};
//       }
//   }
//   component.StartRoutine(Blink(light));
//
// A routine runs at once up to its first co_await. Waits are in game time (scaled); a wait never
// ends in the frame it began, so a wait of 0 resumes in the next frame. A routine is dropped (its
// frame destroyed, its locals released) when its owner is destroyed or deactivated.
//
// WhenCalled turns a step that reports its end through a callback into a wait, so a chain of
// callbacks reads top to bottom:
//
//   co_await engine::WhenCalled{[&](auto done) { door.Open(done); }};
//   LeaveCustomer();

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { NextFrame, GameTime, RealTime, Predicate };
    Kind kind = Kind::NextFrame;
    double until = 0;        // for GameTime and RealTime: the clock value at which to resume
    int64_t sinceFrame = 0;  // the frame in which the wait began
    std::function<bool()> predicate;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using HandleType = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(HandleType h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Done() const { return !handle_ || handle_.done(); }
    HandleType Release() { return std::exchange(handle_, {}); }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    HandleType handle_;
};

namespace routine_detail {
// Fills the promise's wait record; the engine's scheduler reads it.
void BeginWait(RoutineWait& wait, RoutineWait::Kind kind, double seconds);
}  // namespace routine_detail

// Resumes after `seconds` of game time (scaled by the time scale).
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType h) const {
        routine_detail::BeginWait(h.promise().wait, RoutineWait::Kind::GameTime, seconds);
    }
    void await_resume() const noexcept {}
};

// Resumes after `seconds` of unscaled time.
struct WaitRealtimeSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType h) const {
        routine_detail::BeginWait(h.promise().wait, RoutineWait::Kind::RealTime, seconds);
    }
    void await_resume() const noexcept {}
};

// Resumes in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType h) const {
        routine_detail::BeginWait(h.promise().wait, RoutineWait::Kind::NextFrame, 0);
    }
    void await_resume() const noexcept {}
};

// Resumes in the first later frame in which `predicate` returns true.
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType h) const {
        routine_detail::BeginWait(h.promise().wait, RoutineWait::Kind::Predicate, 0);
        h.promise().wait.predicate = predicate;
    }
    void await_resume() const noexcept {}
};

// Hands `start` a callback and resumes the routine inside the first call of it, in the very phase
// and frame in which the callback runs, as code written in the callback would. A call that comes
// while `start` still runs does not suspend the routine at all; later calls, and calls after the
// routine was dropped, do nothing. The frame loop never resumes a routine waiting here by itself.
class WhenCalled {
public:
    using Start = std::function<void(std::function<void()> resume)>;

    explicit WhenCalled(Start start) : start_(std::move(start)) {}
    WhenCalled(const WhenCalled&) = delete;
    WhenCalled& operator=(const WhenCalled&) = delete;
    ~WhenCalled() { state_->pending = false; }

    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::HandleType h) {
        state_->handle = h;
        BeginWaitForCall(h.promise().wait);
        start_([state = state_] {
            if (!state->pending) return;
            state->pending = false;
            if (state->suspended)
                state->handle.resume();
            else
                state->calledEarly = true;
        });
        if (state_->calledEarly) return false;
        state_->suspended = true;
        return true;
    }
    void await_resume() const noexcept {}

private:
    struct State {
        Routine::HandleType handle;
        bool pending = true;  // cleared by the first call and when the wait ends
        bool suspended = false;
        bool calledEarly = false;
    };
    static void BeginWaitForCall(RoutineWait& wait) {
        routine_detail::BeginWait(wait, RoutineWait::Kind::Predicate, 0);
        wait.predicate = [] { return false; };
    }

    Start start_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace engine
