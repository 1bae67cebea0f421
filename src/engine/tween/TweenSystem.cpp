// The tween service: every tween and sequence is a record in one pool, stepped once a frame.
//
// Sections, in order:
//   (records)          values packed as floats, the pool's record, cycle arithmetic
//   Pool: Values       reading start values and writing eased values to their targets
//   Pool: Timelines    delays, loops and sequence children placed on one timeline
//   Pool: Frame step   advancing every active record, completing and recycling them
//   Handles            TweenRef and Tween: reading and changing a live record
//   Sequences          appending, inserting and joining children
//   The service        TweenSystem and its frame-phase hook; the builders of tweens
//   Control            killing, pausing and finding tweens by target or id

#include "engine/tween/TweenSystem.h"

#include <cmath>
#include <deque>
#include <limits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Quat.h"

namespace engine {
namespace tween_detail {

constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();
// The length of an endless tween. Negated, it is a sequence position before everything, so that
// even a callback at 0 is passed when a cycle begins.
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// A sequence with a tiny cycle and many loops could otherwise spin for long in one frame.
constexpr int kMaxCyclesPerStep = 10000;

enum class Kind : uint8_t { Value, Shake, Sequence };
// Where a record reads and writes its value: a property of its node, or Custom for the accessor.
// The builders pass it as an int, which MakeNodeTween casts back.
enum class Binding : uint8_t {
    Custom,
    Position,
    LocalPosition,
    Rotation,
    LocalRotation,
    LocalScale
};
// LostTarget travels up from an element to Update, which then kills the whole top-level record.
enum class Moved : uint8_t { Ok, LostTarget };

template <class T>
struct Typed {
    std::function<T()> get;
    std::function<void(T)> set;
};
using Accessor =
    std::variant<std::monostate, Typed<float>, Typed<Vec2>, Typed<Vec3>, Typed<Color>, Typed<Rect>>;

// Pack and Unpack map each value type to float slots, so that easing works on plain arrays. Both
// must keep the same component order, and a Record has room for four floats.
void Pack(float v, float* o) {
    o[0] = v;
}
void Pack(Vec2 v, float* o) {
    o[0] = v.x;
    o[1] = v.y;
}
void Pack(Vec3 v, float* o) {
    o[0] = v.x;
    o[1] = v.y;
    o[2] = v.z;
}
void Pack(Color v, float* o) {
    o[0] = v.r;
    o[1] = v.g;
    o[2] = v.b;
    o[3] = v.a;
}
void Pack(Rect v, float* o) {
    o[0] = v.x;
    o[1] = v.y;
    o[2] = v.width;
    o[3] = v.height;
}
template <class T>
T Unpack(const float* v);
template <>
float Unpack<float>(const float* v) {
    return v[0];
}
template <>
Vec2 Unpack<Vec2>(const float* v) {
    return {v[0], v[1]};
}
template <>
Vec3 Unpack<Vec3>(const float* v) {
    return {v[0], v[1], v[2]};
}
template <>
Color Unpack<Color>(const float* v) {
    return {v[0], v[1], v[2], v[3]};
}
template <>
Rect Unpack<Rect>(const float* v) {
    return {v[0], v[1], v[2], v[3]};
}

// An element of a sequence: a tween (a record of the pool) or a callback.
struct Child {
    double at = 0;
    uint32_t index = kNone;  // kNone: a callback
    std::function<void()> callback;
};

// One tween or sequence. A record keeps its index and is reused, so a handle pairs the index with
// a generation. It becomes started in Goto and dead in MarkDead, and returns to the free list in
// Recycle.
struct Record {
    uint32_t generation = 1;
    bool inUse = false;
    // Killed or finished, but left in place until Compact may recycle it.
    bool dead = false;
    bool nested = false;
    bool paused = false;
    bool started = false;
    bool busy = false;  // being moved: a Kill(true) from inside cannot fast-forward it
    bool unscaled = false;
    bool relative = false;
    // Limits OnComplete to one call per arrival at the end; FinishMove clears it when the record
    // is moved back before its end.
    bool completeFired = false;
    bool hasTarget = false;
    bool shakeWorld = false;
    bool snapping = false;
    Kind kind = Kind::Value;
    Binding binding = Binding::Custom;
    uint8_t axisMask = 7;
    uint8_t components = 0;
    RotateMode rotateMode = RotateMode::Shortest;
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;
    int loops = 1;
    // Cycles whose end has been counted, so that OnStepComplete is not fired twice for one of
    // them.
    int64_t stepsDone = 0;
    // Update skips a record in the frame that made it, which leaves the caller time to configure
    // it or put it in a sequence.
    int64_t createdFrame = 0;
    uint32_t parent = kNone;
    HandleBase target;
    Node* node = nullptr;
    float delay = 0;
    float duration = 0;
    float overshoot = kDefaultOvershoot;
    float period = 0;
    double elapsed = 0;
    float to[4] = {};
    float start[4] = {};
    float end[4] = {};   // what the value moves towards
    float last[4] = {};  // what is set exactly when a cycle ends
    Accessor accessor;
    std::vector<Vec3> shake;  // swing offsets; the last is zero
    // Sequences.
    std::vector<Child> children;
    double seqDuration = 0;
    double lastInsert = 0;
    // The cycle and body position the elements were last moved to. MoveSequence and MoveBody play
    // what lies between these and the new point.
    int64_t seqCycle = 0;
    double seqPos = -kInfinity;
    std::function<void()> onComplete;
    std::function<void()> onUpdate;
    std::function<void()> onStepComplete;
};

double CycleLength(const Record& r) {
    return r.kind == Kind::Sequence ? r.seqDuration : r.duration;
}
// Split and CyclesDone divide by the cycle length, so a cycle this short is treated as a single
// one that is over at once, even when endless loops were asked for.
bool ZeroLength(const Record& r) {
    return CycleLength(r) <= kTimeEpsilon;
}
int EffectiveLoops(const Record& r) {
    return ZeroLength(r) ? 1 : r.loops;
}
// The delay counts once: a delay of 0.5 and 3 loops of 2 seconds give 6.5.
double FullLength(const Record& r) {
    const int loops = EffectiveLoops(r);
    if (loops < 0) return kInfinity;
    return r.delay + CycleLength(r) * loops;
}

struct CyclePoint {
    int64_t cycle;
    double pos;  // within [0, cycle length]
};

// Where `local` (time after the delay) falls: a point exactly on a cycle boundary (within the
// tolerance) is the end of the earlier cycle, so a cycle's end value is always set.
CyclePoint Split(const Record& r, double local) {
    const double d = CycleLength(r);
    if (d <= kTimeEpsilon) return {0, d};
    const int loops = EffectiveLoops(r);
    if (loops == 1) {  // the common case, without a division
        const double c = local < 0 ? 0 : local;
        return {0, c >= d - kTimeEpsilon ? d : c};
    }
    // ceil(q) - 1 without a library call: this runs for every tween in every frame.
    const double q = (local - kTimeEpsilon) / d;
    // The cast and increment form the ceiling, and the decrement steps back to the cycle that ends
    // there. With d = 1, local 2.5 makes k 2, 3, then 2: cycle 2 at 0.5. Local 2 has q just under
    // 2 and makes k 1, 2, then 1: cycle 1 at its end.
    int64_t k = static_cast<int64_t>(q);
    if (static_cast<double>(k) < q) ++k;
    --k;
    if (k < 0) k = 0;
    // Time past the last loop stays at the end of the last cycle.
    if (loops > 0 && k > loops - 1) k = loops - 1;
    double c = local - static_cast<double>(k) * d;
    if (c < 0) c = 0;
    if (c >= d - kTimeEpsilon) c = d;
    return {k, c};
}

// Unlike in Split, a boundary counts as passed here: with cycles of 1 second, local 2 is the end
// of cycle 1 for Split but gives 2 finished cycles.
int64_t CyclesDone(const Record& r, double local) {
    const double d = CycleLength(r);
    const int loops = EffectiveLoops(r);
    if (loops == 1) return d <= kTimeEpsilon || local >= d - kTimeEpsilon ? 1 : 0;
    int64_t n =
        d <= kTimeEpsilon ? 1 : static_cast<int64_t>((local + kTimeEpsilon) / d);  // local >= 0
    if (loops > 0 && n > loops) n = loops;
    return n;
}

// Holds the records and moves them. Handles refer to it weakly and go inactive once it is gone.
// Work that runs callbacks raises depth, lets killed records gather in pendingFree and calls
// Compact when done, so a Record reference stays valid across a callback.
struct Pool {
    std::deque<Record> records;  // a deque keeps references valid while records are added
    std::vector<uint32_t> freeList;
    std::vector<uint32_t> active;  // top-level records in creation order
    std::vector<uint32_t> pendingFree;
    int depth = 0;  // > 0 while callbacks may run; records are recycled only at 0

    // A recycled slot has a new generation, so an old handle finds nothing even when its index is
    // in use again.
    Record* Resolve(uint32_t index, uint32_t generation) {
        if (generation == 0 || index >= records.size()) return nullptr;
        Record& r = records[index];
        return r.inUse && r.generation == generation ? &r : nullptr;
    }
    Record* Live(const TweenRef& ref) {
        Record* r = Resolve(ref.index_, ref.generation_);
        return r != nullptr && !r->dead ? r : nullptr;
    }

    // Takes a slot that Recycle has already reset before growing the deque. The record joins
    // active even if it is nested soon after; Compact takes it out then.
    uint32_t Allocate(int64_t frame) {
        uint32_t index;
        if (!freeList.empty()) {
            index = freeList.back();
            freeList.pop_back();
        } else {
            index = static_cast<uint32_t>(records.size());
            records.emplace_back();
        }
        Record& r = records[index];
        r.inUse = true;
        r.createdFrame = frame;
        active.push_back(index);
        return index;
    }

    // A new tween of `target`, lasting `duration` (none when negative) in the given ease.
    uint32_t AllocateTween(int64_t frame, Kind kind, const Object& target, float duration,
                           Ease ease) {
        const uint32_t index = Allocate(frame);
        Record& r = records[index];
        r.kind = kind;
        r.ease = ease;
        r.duration = duration > 0 ? duration : 0;
        r.target = HandleBase(const_cast<Object*>(&target));
        r.hasTarget = true;
        return index;
    }

    // Kills a record and, for a sequence, its elements at any depth. Nothing is freed here, since
    // the caller may be inside one of the record's callbacks. A dead record is ignored, which
    // keeps an index from entering the free list twice.
    void MarkDead(uint32_t index) {
        Record& r = records[index];
        if (r.dead) return;
        r.dead = true;
        pendingFree.push_back(index);
        for (const Child& c : r.children)
            if (c.index != kNone) MarkDead(c.index);
    }

    void Recycle(uint32_t index) {
        Record& r = records[index];
        // Skips 0 when the counter wraps, because generation 0 means an empty handle.
        const uint32_t generation = r.generation + 1 == 0 ? 1 : r.generation + 1;
        // Reset field by field so that the vectors keep their capacity for the next use.
        std::vector<Vec3> shake = std::move(r.shake);
        std::vector<Child> children = std::move(r.children);
        shake.clear();
        children.clear();
        r = Record{};
        r.generation = generation;
        r.shake = std::move(shake);
        r.children = std::move(children);
        freeList.push_back(index);
    }

    // Does nothing while a caller further up still works with records; that caller compacts when
    // it is done. Nested records leave active here, since their sequence moves them.
    void Compact() {
        if (depth != 0) return;
        ++depth;
        std::erase_if(active, [this](uint32_t i) { return records[i].dead || records[i].nested; });
        // Freeing a record destroys its callbacks, whose captures may call back into the pool.
        for (size_t i = 0; i < pendingFree.size(); ++i) Recycle(pendingFree[i]);
        pendingFree.clear();
        --depth;
    }

    static void Invoke(std::function<void()>& slot) {
        // The callback may replace its own slot; it runs from a local so that it stays alive.
        std::function<void()> fn = std::move(slot);
        slot = nullptr;
        fn();
        // Puts the callback back unless it set a successor, because update, step and sequence
        // callbacks can fire again.
        if (!slot) slot = std::move(fn);
    }

    // Makes a tween an element of the sequence at the given offset. It must come from this pool,
    // must not have started, must be in no sequence and cannot be the sequence itself; otherwise
    // it is logged and left as it is.
    void Place(Record& seq, uint32_t seqIndex, const TweenRef& tween, double at, bool prepend) {
        // The pools are compared first, since an index and generation from another pool could
        // match a record here by chance.
        Record* child = tween.pool_.lock().get() == this ? Live(tween) : nullptr;
        if (child == nullptr || child == &seq || child->nested || child->started) {
            LogLine() << "Sequence: only a fresh tween that is in no sequence can be added";
            return;
        }
        if (child->loops < 0)
            child->loops = 1;  // an endless element would hide everything after it
        child->nested = true;
        child->parent = seqIndex;
        // A tween waiting out its delay may have counted time already; in the sequence its delay
        // begins anew.
        child->elapsed = 0;
        // Delay and loops are included: a delay of 0.5 and 2 loops of 1 second take up 2.5. The
        // sequence's length builds on this, so TimingLocked refuses later changes.
        const double length = tween_detail::FullLength(*child);
        if (prepend) {
            for (auto& c : seq.children) c.at += length;
            seq.seqDuration += length;
        }
        seq.children.push_back({at, tween.index_, {}});
        seq.lastInsert = at;
        if (at + length > seq.seqDuration) seq.seqDuration = at + length;
    }

    // --- Values -----------------------------------------------------------------------------

    static void Read(Record& r, float* out) {
        switch (r.binding) {
            case Binding::Position:
                Pack(r.node->Position(), out);
                return;
            case Binding::LocalPosition:
                Pack(r.node->LocalPosition(), out);
                return;
            case Binding::Rotation:
                Pack(r.node->EulerAngles(), out);
                return;
            case Binding::LocalRotation:
                Pack(r.node->LocalEulerAngles(), out);
                return;
            case Binding::LocalScale:
                Pack(r.node->LocalScale(), out);
                return;
            case Binding::Custom:
                std::visit(
                    [out](auto& a) {
                        if constexpr (!std::is_same_v<std::decay_t<decltype(a)>, std::monostate>)
                            if (a.get) Pack(a.get(), out);
                    },
                    r.accessor);
                return;
        }
    }

    // Replaces the axes in the mask and keeps the others: with mask 2 only y comes from v.
    static Vec3 Masked(Vec3 current, const float* v, uint8_t mask) {
        for (int i = 0; i < 3; ++i)
            if (mask & (1u << i)) current[i] = v[i];
        return current;
    }

    // A masked write reads the current value anew, so tweens on different axes of one node can run
    // side by side. Rotations ignore the mask and set all three angles.
    static void Write(Record& r, const float* v) {
        Node* node = r.node;
        switch (r.binding) {
            case Binding::Position:
                node->SetPosition(r.axisMask == 7 ? Unpack<Vec3>(v)
                                                  : Masked(node->Position(), v, r.axisMask));
                return;
            case Binding::LocalPosition:
                node->SetLocalPosition(r.axisMask == 7
                                           ? Unpack<Vec3>(v)
                                           : Masked(node->LocalPosition(), v, r.axisMask));
                return;
            case Binding::Rotation:
                node->SetRotation(Quat::Euler(Unpack<Vec3>(v)));
                return;
            case Binding::LocalRotation:
                node->SetLocalRotation(Quat::Euler(Unpack<Vec3>(v)));
                return;
            case Binding::LocalScale:
                node->SetLocalScale(r.axisMask == 7 ? Unpack<Vec3>(v)
                                                    : Masked(node->LocalScale(), v, r.axisMask));
                return;
            case Binding::Custom:
                std::visit(
                    [v](auto& a) {
                        using A = std::decay_t<decltype(a)>;
                        if constexpr (!std::is_same_v<A, std::monostate>) {
                            using T = std::decay_t<decltype(a.get())>;
                            if (a.set) a.set(Unpack<T>(v));
                        }
                    },
                    r.accessor);
                return;
        }
    }

    // Runs once, when the record first passes its delay, so the start value is the one the target
    // has at that moment. Later loops reuse it.
    static void Startup(Record& r) {
        switch (r.kind) {
            case Kind::Value: {
                Read(r, r.start);
                const bool rotation =
                    r.binding == Binding::Rotation || r.binding == Binding::LocalRotation;
                for (int i = 0; i < r.components; ++i) {
                    if (r.relative) {
                        r.end[i] = r.start[i] + r.to[i];
                        r.last[i] = r.end[i];
                    } else if (rotation && r.rotateMode == RotateMode::Shortest) {
                        // Turning from 350 to 10 is a difference of 20, so end is 370 and the
                        // value climbs through 360 instead of running back. The closing write uses
                        // last, the 10 that was asked for.
                        r.end[i] = r.start[i] + mathf::DeltaAngle(r.start[i], r.to[i]);
                        r.last[i] = r.to[i];
                    } else {
                        r.end[i] = r.to[i];
                        r.last[i] = r.to[i];
                    }
                }
                break;
            }
            case Kind::Shake: {
                const Vec3 p = r.shakeWorld ? r.node->Position() : r.node->LocalPosition();
                Pack(p, r.start);
                break;
            }
            case Kind::Sequence: {
                // Stable insertion sort by offset: elements at the same time keep the order in
                // which they were added, and nothing is allocated.
                auto& c = r.children;
                // MoveBody relies on this order: going forward, an earlier element reaches its end
                // before a later one reads its start value.
                for (size_t i = 1; i < c.size(); ++i)
                    for (size_t j = i; j > 0 && c[j].at < c[j - 1].at; --j)
                        std::swap(c[j], c[j - 1]);
                r.seqPos = -kInfinity;
                r.seqCycle = 0;
                break;
            }
        }
    }

    // Follows the swing offsets, each taking an equal share of the duration and eased by itself.
    // With 5 swings, t = 0.5 gives x = 2.5, halfway in time from shake[1] to shake[2]. The first
    // swing leaves from no offset.
    static void ApplyShake(Record& r, double t) {
        Vec3 p = Unpack<Vec3>(r.start);
        const size_t n = r.shake.size();
        // At the end the offset is skipped, so the node lands exactly on its start, without
        // snapping.
        if (t < 1.0 && n > 0) {
            const double x = t * static_cast<double>(n);
            size_t s = static_cast<size_t>(x);
            if (s > n - 1) s = n - 1;
            const float f = static_cast<float>(x - static_cast<double>(s));
            const Vec3 a = s == 0 ? Vec3{} : r.shake[s - 1];
            const Vec3 b = r.shake[s];
            p += a + (b - a) * EaseValue(r.ease, f, r.overshoot, r.period);
            if (r.snapping) p = {std::round(p.x), std::round(p.y), std::round(p.z)};
        }
        if (r.shakeWorld)
            r.node->SetPosition(p);
        else
            r.node->SetLocalPosition(p);
    }

    // Sets the value for a time after the delay. Both ends are written from stored values, so no
    // rounding is left over. In between, an ease such as OutBack may carry the value beyond them.
    static void ApplyValue(Record& r, double local) {
        const CyclePoint cp = Split(r, local);
        const double d = r.duration;
        double t = d <= kTimeEpsilon ? 1.0 : cp.pos / d;
        // Odd yoyo cycles run backwards: the end of cycle 1 gives t = 0, which writes the start
        // value.
        if (r.loopType == LoopType::Yoyo && (cp.cycle & 1)) t = 1.0 - t;
        if (r.kind == Kind::Shake) {
            ApplyShake(r, t);
            return;
        }
        if (t >= 1.0) {
            Write(r, r.last);
        } else if (t <= 0.0) {
            Write(r, r.start);
        } else {
            const float e = EaseValue(r.ease, static_cast<float>(t), r.overshoot, r.period);
            float v[4];
            for (int i = 0; i < 4; ++i) v[i] = r.start[i] + (r.end[i] - r.start[i]) * e;
            Write(r, v);
        }
    }

    // --- Timelines ----------------------------------------------------------------------------

    // Moves a record to `pos` on its own timeline (delay included), setting its value and firing
    // what it passes unless `silent`.
    Moved Goto(Record& r, double pos, bool silent) {
        if (r.dead) return Moved::Ok;
        // A step of no time, such as a scaled delta of 0, sets nothing and fires no OnUpdate.
        if (r.started && pos == r.elapsed) return Moved::Ok;
        // Still in the delay: time is counted, but the start value is not read yet.
        if (!r.started && pos < r.delay - kTimeEpsilon) {
            r.elapsed = pos;
            return Moved::Ok;
        }
        // Comes before any use of r.node, because the node's owner is the target tested here.
        if (r.hasTarget && r.target.RawObject() == nullptr) return Moved::LostTarget;
        r.elapsed = pos;
        // Within the tolerance of the delay's end the tween stands exactly at its start.
        const double local = pos - r.delay >= kTimeEpsilon ? pos - r.delay : 0.0;
        const bool wasBusy = r.busy;
        // While this is set, Kill(true) from a callback does not move the same record again.
        r.busy = true;
        if (!r.started) {
            Startup(r);
            r.started = true;
        }
        Moved moved = Moved::Ok;
        if (r.kind == Kind::Sequence)
            moved = MoveSequence(r, local, silent);
        else
            ApplyValue(r, local);
        if (moved == Moved::Ok && !r.dead) FinishMove(r, pos, local, silent);
        r.busy = wasBusy;
        return moved;
    }

    // Fires what follows the new value in a fixed order: OnStepComplete for each newly finished
    // cycle, then OnUpdate, then OnComplete. A callback may kill the record, hence the checks in
    // between.
    void FinishMove(Record& r, double pos, double local, bool silent) {
        const int64_t done = CyclesDone(r, local);
        // An element moved backwards by its sequence gives up finished cycles and can finish them
        // again.
        if (done < r.stepsDone) r.stepsDone = done;
        while (r.stepsDone < done) {
            ++r.stepsDone;
            if (!silent && r.onStepComplete) {
                Invoke(r.onStepComplete);
                if (r.dead) return;
            }
        }
        if (!silent && r.onUpdate) {
            Invoke(r.onUpdate);
            if (r.dead) return;
        }
        const double full = FullLength(r);
        if (pos >= full - kTimeEpsilon) {
            if (!r.completeFired) {
                r.completeFired = true;
                if (!silent && r.onComplete) Invoke(r.onComplete);
            }
        } else {
            r.completeFired = false;
        }
    }

    // Plays the cycles between the last point and the new one, then moves within the cycle
    // reached, so a long frame still fires what it passes. With cycles of 1 second, going from 0.8
    // to 2.3 finishes cycle 0, plays cycle 1 and goes 0.3 into cycle 2.
    Moved MoveSequence(Record& r, double local, bool silent) {
        const CyclePoint cp = Split(r, local);
        const double d = r.seqDuration;
        const bool yoyo = r.loopType == LoopType::Yoyo;
        // In an odd yoyo cycle the body runs backwards: 0.3 into a cycle of 1 second is body
        // position 0.7.
        auto bodyPos = [&](int64_t cycle, double pos) {
            return yoyo && (cycle & 1) ? d - pos : pos;
        };
        if (cp.cycle < r.seqCycle) {
            // Played back into an earlier cycle (by a parent going backwards): start over
            // silently and come forward again.
            if (Rewind(r) == Moved::LostTarget) return Moved::LostTarget;
            r.seqCycle = 0;
            r.seqPos = -kInfinity;
            r.stepsDone = 0;
            silent = true;
        }
        int guard = 0;
        while (r.seqCycle < cp.cycle) {
            if (MoveBody(r, bodyPos(r.seqCycle, d), silent) == Moved::LostTarget)
                return Moved::LostTarget;
            if (r.dead) return Moved::Ok;
            ++r.seqCycle;
            // If an earlier frame stopped exactly on the boundary, FinishMove has counted this
            // cycle already and it must not fire twice.
            if (r.stepsDone < r.seqCycle) {
                r.stepsDone = r.seqCycle;
                if (!silent && r.onStepComplete) {
                    Invoke(r.onStepComplete);
                    if (r.dead) return Moved::Ok;
                }
            }
            // A restart puts the elements back and forgets the position, so that callbacks at 0
            // fire in the next cycle too. A yoyo goes on from where the body stands.
            if (!yoyo) {
                if (Rewind(r) == Moved::LostTarget) return Moved::LostTarget;
                r.seqPos = -kInfinity;
            }
            // Beyond the limit the remaining cycles are skipped together with their callbacks. The
            // step count moves along, or FinishMove would fire for each of them.
            if (++guard >= kMaxCyclesPerStep) {
                r.seqCycle = cp.cycle;
                r.stepsDone = cp.cycle;
                break;
            }
        }
        return MoveBody(r, bodyPos(cp.cycle, cp.pos), silent);
    }

    // Moves the elements of one cycle from the sequence's last body position to `bp`.
    Moved MoveBody(Record& r, double bp, bool silent) {
        const double prev = r.seqPos;
        if (bp == prev) return Moved::Ok;
        r.seqPos = bp;
        const size_t n = r.children.size();
        // Forward the elements go in order of time, backward in reverse. Of two tweens on the same
        // value, the later one therefore has the last word going forward and the earlier one going
        // back.
        if (bp > prev) {
            for (size_t i = 0; i < n; ++i) {
                Child& c = r.children[i];
                if (c.index == kNone) {
                    // Fires when the step crosses the callback. With an offset of 1, a step from
                    // 0.9 to 1.1 fires and the next one from 1.1 does not. Both tests use the same
                    // tolerance, so stopping just short of 1 does not fire it twice.
                    if (!silent && bp >= c.at - kTimeEpsilon && !(prev >= c.at - kTimeEpsilon) &&
                        c.callback) {
                        // The reference c survives the call because Buildable lets nothing be
                        // added to a started sequence.
                        Invoke(c.callback);
                        if (r.dead) return Moved::Ok;
                    }
                    continue;
                }
                Record& child = records[c.index];
                // A tween that is not reached yet must not start, or it would read its start value
                // too early.
                if (!child.started && bp < c.at - kTimeEpsilon) continue;
                if (MoveChild(child, bp - c.at, silent) == Moved::LostTarget)
                    return Moved::LostTarget;
                if (r.dead) return Moved::Ok;
            }
        } else {
            for (size_t i = n; i-- > 0;) {
                Child& c = r.children[i];
                if (c.index == kNone) {
                    if (!silent && bp <= c.at + kTimeEpsilon && !(prev <= c.at + kTimeEpsilon) &&
                        c.callback) {
                        Invoke(c.callback);
                        if (r.dead) return Moved::Ok;
                    }
                    continue;
                }
                Record& child = records[c.index];
                if (!child.started) continue;
                if (MoveChild(child, bp - c.at, silent) == Moved::LostTarget)
                    return Moved::LostTarget;
                if (r.dead) return Moved::Ok;
            }
        }
        return Moved::Ok;
    }

    // Holds an element at its end after its stretch and at its start before it. One of 2 seconds
    // at offset 1 stands at 2 when the body is at 3.5, and Goto returns early while it rests
    // there.
    Moved MoveChild(Record& child, double local, bool silent) {
        const double full = FullLength(child);
        if (local < 0) local = 0;
        if (local > full) local = full;
        return Goto(child, local, silent);
    }

    // Puts every started element back at its start, last first, firing nothing.
    Moved Rewind(Record& r) {
        // In this order a value moved by several elements ends up at the start value of the
        // earliest.
        for (size_t i = r.children.size(); i-- > 0;) {
            const Child& c = r.children[i];
            if (c.index == kNone) continue;
            Record& child = records[c.index];
            if (!child.started) continue;
            if (Goto(child, 0.0, true) == Moved::LostTarget) return Moved::LostTarget;
            // Forgetting the position lets the nested sequence fire its callbacks at 0 again in
            // the next cycle.
            if (child.kind == Kind::Sequence) {
                child.seqCycle = 0;
                child.seqPos = -kInfinity;
            }
            if (r.dead) return Moved::Ok;
        }
        return Moved::Ok;
    }

    // --- Frame step and control ---------------------------------------------------------------

    void Update(double scaled, double unscaled, int64_t frame) {
        // Steps the top-level records by one frame. The loop goes by index because callbacks may
        // add records; createdFrame makes those wait for a later frame.
        ++depth;
        for (size_t i = 0; i < active.size(); ++i) {
            const uint32_t index = active[i];
            Record& r = records[index];
            if (r.dead || r.nested || r.paused || r.createdFrame >= frame) continue;
            if (r.hasTarget && r.target.RawObject() == nullptr) {
                MarkDead(index);
                continue;
            }
            const double full = FullLength(r);
            double pos = r.elapsed + (r.unscaled ? unscaled : scaled);
            // Landing exactly on the end writes the final value, and the test below then ends the
            // record. The length of an endless tween is infinite, so it is not ended here.
            if (pos >= full - kTimeEpsilon) pos = full;
            if (Goto(r, pos, false) == Moved::LostTarget) {
                MarkDead(index);
                continue;
            }
            if (pos >= full) MarkDead(index);
        }
        --depth;
        Compact();
    }

    void Kill(uint32_t index, bool complete) {
        Record& r = records[index];
        if (r.dead) return;
        if (r.nested) {
            LogLine() << "Tween: a tween inside a sequence is killed with its sequence";
            return;
        }
        if (complete) {
            if (r.busy) {
                LogLine() << "Tween: Kill(true) from inside the tween's own callbacks; killed "
                             "where it stands";
            } else {
                FastForward(r);
            }
        }
        MarkDead(index);
        // Recycles at once when called from outside; within a callback, depth puts it off until
        // the outer work is done.
        Compact();
    }

    void FastForward(Record& r) {
        // Keeps r from being recycled if one of its callbacks kills it.
        ++depth;
        double to = FullLength(r);
        const bool infinite = to == kInfinity;
        // An endless tween goes to the end of its current cycle: a delay of 1, cycles of 2 and an
        // elapsed time of 4 give local 3, cycle 1 and a goal of 1 + 2 * 2 = 5. One still in its
        // delay plays its first cycle.
        if (infinite) {
            const double local = r.elapsed > r.delay ? r.elapsed - r.delay : 0.0;
            const CyclePoint cp = Split(r, local);
            const bool inDelay = !r.started;
            to = r.delay + CycleLength(r) * static_cast<double>(inDelay ? 1 : cp.cycle + 1);
        }
        // With an infinite length FinishMove does not report completion, so it is done here.
        if (Goto(r, to, false) == Moved::Ok && infinite && !r.dead && r.onComplete)
            Invoke(r.onComplete);
        --depth;
    }
};

}  // namespace tween_detail

using tween_detail::Binding;
using tween_detail::Kind;
using tween_detail::Pool;
using tween_detail::Record;

// --- Handles ------------------------------------------------------------------------------------

namespace {

// The live record a handle names, with its pool kept alive for the call.
struct Access {
    std::shared_ptr<Pool> pool;
    Record* record = nullptr;
    explicit operator bool() const { return record != nullptr; }
    Record* operator->() const { return record; }
};

// The result is empty when the pool is gone or the tween was killed or has finished; the handle
// methods then do nothing or return 0 or false.
Access Open(const std::weak_ptr<Pool>& weak, const TweenRef& ref) {
    Access a{weak.lock(), nullptr};
    if (a.pool) a.record = a.pool->Live(ref);
    return a;
}

// Guards settings that are used when the tween starts or that the sequence has already measured. A
// refusal is logged.
bool TimingLocked(const Record& r, const char* what) {
    if (r.nested || r.started) {
        LogLine() << "Tween: " << what << " cannot change once the tween has started or is in a "
                  << "sequence";
        return true;
    }
    return false;
}

}  // namespace

bool TweenRef::IsActive() const {
    return static_cast<bool>(Open(pool_, *this));
}

bool TweenRef::IsPlaying() const {
    Access a = Open(pool_, *this);
    if (!a) return false;
    // Pause and Play ignore a nested tween, so the outermost sequence decides.
    const Record* r = a.record;
    while (r->nested && r->parent != tween_detail::kNone) r = &a.pool->records[r->parent];
    return !r->paused && !r->dead;
}

void TweenRef::Kill(bool complete) {
    Access a = Open(pool_, *this);
    if (a) a.pool->Kill(index_, complete);
}

void TweenRef::Pause() {
    if (Access a = Open(pool_, *this); a && !a->nested) a->paused = true;
}

void TweenRef::Play() {
    if (Access a = Open(pool_, *this); a && !a->nested) a->paused = false;
}

float TweenRef::Duration() const {
    Access a = Open(pool_, *this);
    return a ? static_cast<float>(tween_detail::CycleLength(*a.record)) : 0.0f;
}

float TweenRef::Elapsed() const {
    Access a = Open(pool_, *this);
    return a ? static_cast<float>(a->elapsed) : 0.0f;
}

void TweenRef::SetDelayImpl(float seconds) {
    Access a = Open(pool_, *this);
    if (a && !TimingLocked(*a.record, "the delay")) a->delay = seconds > 0 ? seconds : 0;
}

void TweenRef::SetLoopsImpl(int loops, LoopType type) {
    Access a = Open(pool_, *this);
    if (!a || TimingLocked(*a.record, "the loops")) return;
    // Any negative count means endless and 0 means one cycle: -5 is stored as -1.
    a->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    a->loopType = type;
}

void TweenRef::SetUnscaledImpl(bool unscaled) {
    // Can change while running, since Update picks the delta in each frame. An element gets its
    // time from its sequence, so there it has no effect.
    if (Access a = Open(pool_, *this)) a->unscaled = unscaled;
}

void TweenRef::OnCompleteImpl(std::function<void()> callback) {
    if (Access a = Open(pool_, *this)) a->onComplete = std::move(callback);
}

void TweenRef::OnUpdateImpl(std::function<void()> callback) {
    if (Access a = Open(pool_, *this)) a->onUpdate = std::move(callback);
}

void TweenRef::OnStepCompleteImpl(std::function<void()> callback) {
    if (Access a = Open(pool_, *this)) a->onStepComplete = std::move(callback);
}

Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    // Not locked like the timing: the curve is read at each step, so a change shows at the next
    // one.
    if (Access a = Open(pool_, *this)) {
        a->ease = ease;
        a->overshoot = overshootOrAmplitude;
        a->period = period;
    }
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    Access a = Open(pool_, *this);
    if (a && !TimingLocked(*a.record, "relative mode")) a->relative = relative;
    return *this;
}

// --- Sequences ----------------------------------------------------------------------------------

namespace {

// The sequence a handle names, when it may still be built.
Record* Buildable(Access& a) {
    if (!a) return nullptr;
    if (a->kind != Kind::Sequence) return nullptr;
    // A started sequence has its elements sorted and in play, and a nested one has its length
    // built into its parent, so neither can take more.
    if (a->started || a->nested) {
        LogLine() << "Sequence: elements are added before it first plays and outside sequences";
        return nullptr;
    }
    return a.record;
}

}  // namespace

Sequence& Sequence::Append(const TweenRef& tween) {
    Access a = Open(pool_, *this);
    // The current end is the offset: after a tween of 1 second, one of 2 seconds goes in at 1 and
    // the end moves to 3.
    if (Record* s = Buildable(a)) a.pool->Place(*s, index_, tween, s->seqDuration, false);
    return *this;
}

Sequence& Sequence::Join(const TweenRef& tween) {
    Access a = Open(pool_, *this);
    // Uses the offset of the latest element, so several joins in a row start together whatever
    // their lengths.
    if (Record* s = Buildable(a)) a.pool->Place(*s, index_, tween, s->lastInsert, false);
    return *this;
}

Sequence& Sequence::Insert(float at, const TweenRef& tween) {
    Access a = Open(pool_, *this);
    if (Record* s = Buildable(a)) a.pool->Place(*s, index_, tween, at > 0 ? at : 0, false);
    return *this;
}

Sequence& Sequence::Prepend(const TweenRef& tween) {
    Access a = Open(pool_, *this);
    if (Record* s = Buildable(a)) a.pool->Place(*s, index_, tween, 0, true);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    Access a = Open(pool_, *this);
    if (Record* s = Buildable(a)) {
        // A Join after the interval lands at its beginning: with the end at 3 and an interval of
        // 0.5, lastInsert is 3 and the new end 3.5.
        s->lastInsert = s->seqDuration;
        s->seqDuration += seconds > 0 ? seconds : 0;
    }
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    Access a = Open(pool_, *this);
    if (Record* s = Buildable(a); s != nullptr && seconds > 0) {
        for (auto& c : s->children) c.at += seconds;
        s->seqDuration += seconds;
        s->lastInsert = 0;
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    Access a = Open(pool_, *this);
    if (Record* s = Buildable(a)) {
        // A callback adds no length, so a tween appended next has the same offset. The callback
        // fires before that tween starts, because the sort keeps the order of adding.
        s->children.push_back({s->seqDuration, tween_detail::kNone, std::move(callback)});
        s->lastInsert = s->seqDuration;
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> callback) {
    Access a = Open(pool_, *this);
    if (Record* s = Buildable(a)) {
        const double t = at > 0 ? at : 0;
        s->children.push_back({t, tween_detail::kNone, std::move(callback)});
        s->lastInsert = t;
        // A callback past the end extends the sequence, as its time would not be reached
        // otherwise.
        if (t > s->seqDuration) s->seqDuration = t;
    }
    return *this;
}

Sequence& Sequence::PrependCallback(std::function<void()> callback) {
    Access a = Open(pool_, *this);
    if (Record* s = Buildable(a)) {
        s->children.push_back({0, tween_detail::kNone, std::move(callback)});
        s->lastInsert = 0;
    }
    return *this;
}

Sequence& Sequence::SetTarget(const Object& target) {
    if (Access a = Open(pool_, *this)) {
        a->target = HandleBase(const_cast<Object*>(&target));
        a->hasTarget = true;
    }
    return *this;
}

// --- The service --------------------------------------------------------------------------------

TweenSystem::TweenSystem(Engine& engine) : engine_(engine), pool_(std::make_shared<Pool>()) {
    // The lambda holds this, so the destructor has to remove the hook.
    hook_ = engine_.AddPhaseHook(FramePhase::Tweens, [this](float dt) { Update(dt); });
}

TweenSystem::~TweenSystem() {
    engine_.RemovePhaseHook(FramePhase::Tweens, hook_);
}

TweenSystem& TweenSystem::Of(const Node& node) {
    return node.Owner().GetEngine().GetService<TweenSystem>();
}

TweenSystem& TweenSystem::Of(const Component& component) {
    return component.GetEngine().GetService<TweenSystem>();
}

// Passes both deltas, and the pool picks one for each record. The frame count must be the one the
// builders store in createdFrame.
void TweenSystem::Update(float scaledDelta) {
    pool_->Update(scaledDelta, engine_.Time().unscaledDeltaTime, engine_.Time().frameCount);
}

// Common builder for node properties. The start value is read later, in Startup. The node's owner
// becomes the target, which is how the pool learns that the raw node pointer may no longer be
// used.
Tween TweenSystem::MakeNodeTween(Node& node, int binding, uint8_t axisMask, Vec3 to, float duration,
                                 RotateMode mode) {
    const uint32_t index = pool_->AllocateTween(engine_.Time().frameCount, Kind::Value,
                                                node.Owner(), duration, defaultEase_);
    Record& r = pool_->records[index];
    r.binding = static_cast<Binding>(binding);
    r.axisMask = axisMask;
    r.components = 3;
    r.rotateMode = mode;
    r.node = &node;
    tween_detail::Pack(to, r.to);
    return Tween(pool_, index, r.generation);
}

// Axis 1 gives mask 2, so the zeros in the other components are not written to the node.
Tween TweenSystem::MakeAxisTween(Node& node, int binding, int axis, float to, float duration) {
    Vec3 v{0, 0, 0};
    (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = to;
    return MakeNodeTween(node, binding, static_cast<uint8_t>(1u << axis), v, duration,
                         RotateMode::Shortest);
}

Tween TweenSystem::Move(Node& node, Vec3 to, float duration) {
    return MakeNodeTween(node, int(Binding::Position), 7, to, duration, RotateMode::Shortest);
}
Tween TweenSystem::MoveX(Node& node, float x, float duration) {
    return MakeAxisTween(node, int(Binding::Position), 0, x, duration);
}
Tween TweenSystem::MoveY(Node& node, float y, float duration) {
    return MakeAxisTween(node, int(Binding::Position), 1, y, duration);
}
Tween TweenSystem::MoveZ(Node& node, float z, float duration) {
    return MakeAxisTween(node, int(Binding::Position), 2, z, duration);
}
Tween TweenSystem::LocalMove(Node& node, Vec3 to, float duration) {
    return MakeNodeTween(node, int(Binding::LocalPosition), 7, to, duration, RotateMode::Shortest);
}
Tween TweenSystem::LocalMoveX(Node& node, float x, float duration) {
    return MakeAxisTween(node, int(Binding::LocalPosition), 0, x, duration);
}
Tween TweenSystem::LocalMoveY(Node& node, float y, float duration) {
    return MakeAxisTween(node, int(Binding::LocalPosition), 1, y, duration);
}
Tween TweenSystem::LocalMoveZ(Node& node, float z, float duration) {
    return MakeAxisTween(node, int(Binding::LocalPosition), 2, z, duration);
}
Tween TweenSystem::Rotate(Node& node, Vec3 toEuler, float duration, RotateMode mode) {
    return MakeNodeTween(node, int(Binding::Rotation), 7, toEuler, duration, mode);
}
Tween TweenSystem::LocalRotate(Node& node, Vec3 toEuler, float duration, RotateMode mode) {
    return MakeNodeTween(node, int(Binding::LocalRotation), 7, toEuler, duration, mode);
}
Tween TweenSystem::Scale(Node& node, Vec3 to, float duration) {
    return MakeNodeTween(node, int(Binding::LocalScale), 7, to, duration, RotateMode::Shortest);
}
Tween TweenSystem::Scale(Node& node, float uniform, float duration) {
    return Scale(node, Vec3{uniform, uniform, uniform}, duration);
}
Tween TweenSystem::ScaleX(Node& node, float x, float duration) {
    return MakeAxisTween(node, int(Binding::LocalScale), 0, x, duration);
}
Tween TweenSystem::ScaleY(Node& node, float y, float duration) {
    return MakeAxisTween(node, int(Binding::LocalScale), 1, y, duration);
}
Tween TweenSystem::ScaleZ(Node& node, float z, float duration) {
    return MakeAxisTween(node, int(Binding::LocalScale), 2, z, duration);
}

Tween TweenSystem::ShakePosition(Node& node, float duration, const ShakeOptions& options) {
    return MakeShake(node, true, duration, options);
}
Tween TweenSystem::ShakeLocalPosition(Node& node, float duration, const ShakeOptions& options) {
    return MakeShake(node, false, duration, options);
}

// Computes the path in advance as offsets from a start position that Startup reads later. The
// random numbers are drawn once, so each loop repeats the same path.
Tween TweenSystem::MakeShake(Node& node, bool world, float duration, const ShakeOptions& o) {
    const uint32_t index = pool_->AllocateTween(engine_.Time().frameCount, Kind::Shake,
                                                node.Owner(), duration, defaultEase_);
    Record& r = pool_->records[index];
    r.binding = world ? Binding::Position : Binding::LocalPosition;
    r.shakeWorld = world;
    r.snapping = o.snapping;
    r.node = &node;

    // Vibrato acts as swings per second: 10 over 0.5 seconds give 5. The minimum of two leaves one
    // swing out and one back, and keeps the fade's divisor above 0.
    int swings = static_cast<int>(static_cast<float>(o.vibrato) * r.duration);
    if (swings < 2) swings = 2;
    r.shake.resize(static_cast<size_t>(swings));
    float angle = Random::Range(0.0f, 360.0f);
    for (int i = 0; i < swings - 1; ++i) {
        // Each swing goes to the opposite side, give or take the randomness in degrees, so the
        // node keeps crossing over near its start.
        if (i > 0) angle = angle - 180.0f + Random::Range(-o.randomness, o.randomness);
        const float yaw = o.planar ? 0.0f : Random::Range(-o.randomness, o.randomness);
        const Vec3 flat{std::cos(angle * kDeg2Rad), std::sin(angle * kDeg2Rad), 0.0f};
        const Vec3 dir = Quat::AngleAxis(yaw, Vec3::Up()) * flat;
        // With 5 swings and fadeOut, the first four have 4/4, 3/4, 2/4 and 1/4 of the strength,
        // and the fifth returns to no offset.
        const float magnitude = o.fadeOut ? o.strength * static_cast<float>(swings - 1 - i) /
                                                static_cast<float>(swings - 1)
                                          : o.strength;
        r.shake[static_cast<size_t>(i)] = dir * magnitude;
    }
    r.shake.back() = Vec3{};
    return Tween(pool_, index, r.generation);
}

// Common part of the MakeCustom overloads. The target bounds the tween's life and lets Kill find
// it, while the value is reached only through get and set. The component count must match T, as
// Startup fills that many slots.
template <class T>
Tween TweenSystem::MakeTyped(const Object& target, std::function<T()> get,
                             std::function<void(T)> set, T to, float duration, uint8_t components) {
    const uint32_t index = pool_->AllocateTween(engine_.Time().frameCount, Kind::Value, target,
                                                duration, defaultEase_);
    Record& r = pool_->records[index];
    r.binding = Binding::Custom;
    r.components = components;
    r.accessor = tween_detail::Typed<T>{std::move(get), std::move(set)};
    tween_detail::Pack(to, r.to);
    return Tween(pool_, index, r.generation);
}

Tween TweenSystem::MakeCustom(const Object& target, std::function<float()> get,
                              std::function<void(float)> set, float to, float duration) {
    return MakeTyped<float>(target, std::move(get), std::move(set), to, duration, 1);
}
Tween TweenSystem::MakeCustom(const Object& target, std::function<Vec2()> get,
                              std::function<void(Vec2)> set, Vec2 to, float duration) {
    return MakeTyped<Vec2>(target, std::move(get), std::move(set), to, duration, 2);
}
Tween TweenSystem::MakeCustom(const Object& target, std::function<Vec3()> get,
                              std::function<void(Vec3)> set, Vec3 to, float duration) {
    return MakeTyped<Vec3>(target, std::move(get), std::move(set), to, duration, 3);
}
Tween TweenSystem::MakeCustom(const Object& target, std::function<Color()> get,
                              std::function<void(Color)> set, Color to, float duration) {
    return MakeTyped<Color>(target, std::move(get), std::move(set), to, duration, 4);
}
Tween TweenSystem::MakeCustom(const Object& target, std::function<Rect()> get,
                              std::function<void(Rect)> set, Rect to, float duration) {
    return MakeTyped<Rect>(target, std::move(get), std::move(set), to, duration, 4);
}

// --- Control ------------------------------------------------------------------------------------

Sequence TweenSystem::NewSequence() {
    // Starts without a target, so Kill by target does not find the sequence until SetTarget was
    // called.
    const uint32_t index = pool_->Allocate(engine_.Time().frameCount);
    Record& r = pool_->records[index];
    r.kind = Kind::Sequence;
    return Sequence(pool_, index, r.generation);
}

// Kills the top-level records of a target and counts them. Elements of a sequence are passed over,
// since they can be killed only with their sequence.
int TweenSystem::Kill(const Object& target, bool complete) {
    int killed = 0;
    Pool& p = *pool_;
    // Keeps the Compact inside p.Kill from shrinking active while the loop goes over it.
    ++p.depth;
    // Tweens that completing ones start are not part of the call.
    const size_t n = p.active.size();
    for (size_t i = 0; i < n; ++i) {
        const uint32_t index = p.active[i];
        Record& r = p.records[index];
        // A record may have died since the loop began, through a callback of one completed before
        // it.
        if (r.dead || r.nested || !r.hasTarget || r.target.RawObject() != &target) continue;
        p.Kill(index, complete);
        ++killed;
    }
    --p.depth;
    p.Compact();
    return killed;
}

// Also reaches records without a target, such as sequences that were given none. Tweens started by
// completion callbacks lie past n and survive.
int TweenSystem::KillAll(bool complete) {
    int killed = 0;
    Pool& p = *pool_;
    ++p.depth;
    const size_t n = p.active.size();
    for (size_t i = 0; i < n; ++i) {
        const uint32_t index = p.active[i];
        Record& r = p.records[index];
        if (r.dead || r.nested) continue;
        p.Kill(index, complete);
        ++killed;
    }
    --p.depth;
    p.Compact();
    return killed;
}

// True for a paused tween or one in its delay as well, but an element is not found by its own
// target.
bool TweenSystem::IsTweening(const Object& target) const {
    for (const uint32_t index : pool_->active) {
        const Record& r = pool_->records[index];
        if (!r.dead && !r.nested && r.hasTarget && r.target.RawObject() == &target) return true;
    }
    return false;
}

// Dead and nested records stay in active until the next Compact, so the list's size could be too
// high.
int TweenSystem::ActiveCount() const {
    int n = 0;
    for (const uint32_t index : pool_->active) {
        const Record& r = pool_->records[index];
        if (!r.dead && !r.nested) ++n;
    }
    return n;
}

}  // namespace engine
