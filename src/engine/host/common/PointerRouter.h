#pragma once
// Turns a window's mouse and touch events into the engine's one finger. The game is played with
// one finger, so the first touch (or the pressed mouse button) becomes finger 0 and further
// touches are ignored until it lifts. Every source also drives the engine's mouse state, as
// phones report the first touch as the mouse, so code reading either sees the same pointer.
// Positions are drawing pixels with the origin at the bottom left.

#include <cstdint>

#include "engine/input/Input.h"
#include "engine/math/Vec.h"

namespace engine {

class PointerRouter {
public:
    explicit PointerRouter(Input& input) : input_(input) {}

    void MouseMove(Vec2 position);
    void MouseDown(Vec2 position);
    void MouseUp(Vec2 position);

    // `id` is the platform's touch identifier; only the primary touch reaches the engine.
    void TouchStart(int64_t id, Vec2 position);
    void TouchMove(int64_t id, Vec2 position);
    void TouchEnd(int64_t id, Vec2 position);
    void TouchCancel(int64_t id);

    // The window lost focus or the pointer left it while pressed: the press ends where it was,
    // so the game never sees a finger stuck down.
    void ReleaseAll();

    bool FingerDown() const { return source_ != Source::None; }
    Vec2 LastPosition() const { return last_; }
    // Events that reached the engine as finger 0 (downs, moves, ups), for host diagnostics.
    int64_t FingerEventCount() const { return fingerEvents_; }

private:
    enum class Source { None, Mouse, Touch };

    void Down(Source source, Vec2 position);
    void Move(Vec2 position);
    void Up(Vec2 position);

    Input& input_;
    Source source_ = Source::None;
    int64_t touchId_ = 0;
    Vec2 last_;
    int64_t fingerEvents_ = 0;
};

}  // namespace engine
