#include "engine/host/common/PointerRouter.h"

namespace engine {

void PointerRouter::Down(Source source, Vec2 position) {
    source_ = source;
    last_ = position;
    input_.MouseMove(position);
    input_.MouseButton(true);
    input_.PointerDown(0, position);
    ++fingerEvents_;
}

void PointerRouter::Move(Vec2 position) {
    last_ = position;
    input_.MouseMove(position);
    input_.PointerMove(0, position);
    ++fingerEvents_;
}

void PointerRouter::Up(Vec2 position) {
    source_ = Source::None;
    last_ = position;
    input_.MouseMove(position);
    input_.MouseButton(false);
    input_.PointerUp(0, position);
    ++fingerEvents_;
}

void PointerRouter::MouseMove(Vec2 position) {
    if (source_ == Source::Mouse) {
        Move(position);
    } else if (source_ == Source::None) {
        last_ = position;
        input_.MouseMove(position);
    }
}

void PointerRouter::MouseDown(Vec2 position) {
    if (source_ == Source::None) Down(Source::Mouse, position);
}

void PointerRouter::MouseUp(Vec2 position) {
    if (source_ == Source::Mouse) Up(position);
}

void PointerRouter::TouchStart(int64_t id, Vec2 position) {
    if (source_ != Source::None) return;
    touchId_ = id;
    Down(Source::Touch, position);
}

void PointerRouter::TouchMove(int64_t id, Vec2 position) {
    if (source_ == Source::Touch && id == touchId_) Move(position);
}

void PointerRouter::TouchEnd(int64_t id, Vec2 position) {
    if (source_ == Source::Touch && id == touchId_) Up(position);
}

void PointerRouter::TouchCancel(int64_t id) {
    if (source_ != Source::Touch || id != touchId_) return;
    source_ = Source::None;
    input_.MouseButton(false);
    input_.PointerCancel(0);
    ++fingerEvents_;
}

void PointerRouter::ReleaseAll() {
    if (source_ != Source::None) Up(last_);
}

}  // namespace engine
