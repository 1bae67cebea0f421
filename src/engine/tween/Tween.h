#pragma once
// Handles to tweens and sequences. The TweenSystem owns every tween; a handle only names one and
// reads inactive once the tween is killed or has completed, so holding a handle is always safe,
// across frames and after the engine is gone.
//
// A handle has two notions of "empty", as a reference in a scripting language would:
//   if (handle)            it names a tween (it was assigned and not Reset), alive or not;
//   handle.IsActive()      the tween it names still exists (not killed, not completed).
// A component that "holds a sequence until Cancel" keeps the handle after the sequence ended and
// tests it with operator bool; one that asks "is it still running" uses IsActive.
//
// The setters return the handle so that a tween reads like a sentence where it is made:
//   tweens.LocalMove(node, {0, 0, 0}, 0.8f).SetEase(Ease::Linear).OnComplete(done);
// Setters on a handle whose tween is gone do nothing; setting a callback again replaces it.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/tween/Ease.h"

namespace engine {

class Object;

namespace tween_detail {
struct Pool;
}

enum class LoopType : uint8_t {
    Restart,  // every cycle starts again from the start value
    Yoyo,     // every second cycle plays backwards
};

// What a rotation tween does with the difference between its start and target Euler angles.
enum class RotateMode : uint8_t {
    Shortest,  // each axis turns the short way round (at most 180°), as "fast" rotation modes do
    Literal,   // each axis turns by the literal difference, beyond 360° if need be
};

// The part common to tweens and sequences.
class TweenRef {
public:
    TweenRef() = default;

    explicit operator bool() const { return generation_ != 0; }
    // Forgets the tween (it goes on running); the handle becomes empty.
    void Reset() { *this = TweenRef(); }

    // Not killed and not completed.
    bool IsActive() const;
    // Active and not paused (a tween waiting out its delay is playing).
    bool IsPlaying() const;
    // Ends the tween. Without `complete` it stops where it stands and fires nothing. With
    // `complete` it first jumps to its end: values at their end, the callbacks of a sequence
    // that lie ahead fire in order, then OnComplete; an infinitely looping tween finishes its
    // current cycle. A tween inside a sequence is killed only with its sequence.
    void Kill(bool complete = false);
    void Pause();
    void Play();

    // One cycle, without delay and loops (0 for a gone tween).
    float Duration() const;
    // Seconds played so far on the tween's own timeline, delay included.
    float Elapsed() const;

    bool operator==(const TweenRef& other) const {
        return index_ == other.index_ && generation_ == other.generation_ &&
               !pool_.owner_before(other.pool_) && !other.pool_.owner_before(pool_);
    }

protected:
    friend class TweenSystem;
    friend class Sequence;
    friend struct tween_detail::Pool;
    TweenRef(std::weak_ptr<tween_detail::Pool> pool, uint32_t index, uint32_t generation)
        : pool_(std::move(pool)), index_(index), generation_(generation) {}

    void SetDelayImpl(float seconds);
    void SetLoopsImpl(int loops, LoopType type);
    void SetUnscaledImpl(bool unscaled);
    void OnCompleteImpl(std::function<void()> callback);
    void OnUpdateImpl(std::function<void()> callback);
    void OnStepCompleteImpl(std::function<void()> callback);

    std::weak_ptr<tween_detail::Pool> pool_;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

// A tween of one value from its start (read when the tween starts, after its delay) to a target.
class Tween : public TweenRef {
public:
    Tween() = default;

    Tween& SetEase(Ease ease, float overshootOrAmplitude = kDefaultOvershoot, float period = 0);
    // Waits this long before starting (once, not before every loop).
    Tween& SetDelay(float seconds) {
        SetDelayImpl(seconds);
        return *this;
    }
    // Plays `loops` cycles in all; -1 loops forever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart) {
        SetLoopsImpl(loops, type);
        return *this;
    }
    // The target counts as an offset from the start value.
    Tween& SetRelative(bool relative = true);
    // Runs on unscaled time (it goes on while the game is slowed or paused by the time scale).
    Tween& SetUnscaledTime(bool unscaled = true) {
        SetUnscaledImpl(unscaled);
        return *this;
    }
    // Called once, in the frame the value reaches its end (after the value is set).
    Tween& OnComplete(std::function<void()> callback) {
        OnCompleteImpl(std::move(callback));
        return *this;
    }
    // Called each frame the tween has set its value.
    Tween& OnUpdate(std::function<void()> callback) {
        OnUpdateImpl(std::move(callback));
        return *this;
    }
    // Called at the end of every cycle.
    Tween& OnStepComplete(std::function<void()> callback) {
        OnStepCompleteImpl(std::move(callback));
        return *this;
    }

private:
    friend class TweenSystem;
    using TweenRef::TweenRef;
};

// A timeline of tweens, intervals and callbacks. Elements are placed at offsets while the
// sequence is built (in the frame it was made, before it first plays); a tween put in a sequence
// is driven by it and starts, reading its start value, when the sequence reaches it.
//
//   Append(t)            at the current end            Join(t)     where the last element went
//   Insert(at, t)        at a given time               Prepend(t)  at 0, the rest moved later
//   AppendInterval(s)    the end moves s later         PrependInterval(s) everything moves later
//   AppendCallback(f)    a call at the current end     InsertCallback(at, f)
//
// A callback at time t fires in the first frame in which the sequence's time is at least t. A
// sequence is killed silently when its target (SetTarget) or the target of a tween in it is
// destroyed; give it the component whose state its callbacks touch.
class Sequence : public TweenRef {
public:
    Sequence() = default;

    Sequence& Append(const TweenRef& tween);
    Sequence& Join(const TweenRef& tween);
    Sequence& Insert(float at, const TweenRef& tween);
    Sequence& Prepend(const TweenRef& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float at, std::function<void()> callback);
    Sequence& PrependCallback(std::function<void()> callback);

    // The sequence dies with this object, and TweenSystem::Kill(object) finds it.
    Sequence& SetTarget(const Object& target);
    Sequence& SetDelay(float seconds) {
        SetDelayImpl(seconds);
        return *this;
    }
    // In a yoyo sequence the backward cycles fire the callbacks they pass as well.
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) {
        SetLoopsImpl(loops, type);
        return *this;
    }
    Sequence& SetUnscaledTime(bool unscaled = true) {
        SetUnscaledImpl(unscaled);
        return *this;
    }
    Sequence& OnComplete(std::function<void()> callback) {
        OnCompleteImpl(std::move(callback));
        return *this;
    }
    Sequence& OnUpdate(std::function<void()> callback) {
        OnUpdateImpl(std::move(callback));
        return *this;
    }
    Sequence& OnStepComplete(std::function<void()> callback) {
        OnStepCompleteImpl(std::move(callback));
        return *this;
    }

private:
    friend class TweenSystem;
    using TweenRef::TweenRef;
};

}  // namespace engine
