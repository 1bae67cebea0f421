#pragma once
// The tween service: makes tweens, sequences and shakes and advances them once per frame, in
// the frame loop's tween phase (after updates and routines, before the late updates), on game
// time unless a tween asks for unscaled time.
//
// Timing on the frame clock. A tween made in frame F first moves in frame F + 1, by that
// frame's delta, and completes in the first frame whose accumulated time reaches its duration
// (within kTimeEpsilon): a 0.1 s tween made in frame F sets its end value exactly and fires
// OnComplete in frame F + 6 at 60 frames per second. Start values are read when a tween starts
// (after its delay; inside a sequence when the sequence reaches it), so a tween that follows
// another one starts where that one ended.
//
// Ownership. Every tween belongs to a target object: the node's scene object for placement
// tweens, the object passed to To for the others. When the target is destroyed (its handle
// reads empty) the tween is killed silently, so the accessors of To may capture the target by
// reference. A killed tween fires nothing.
//
// Custom properties. Other rooms add their own tweens as thin wrappers over To, so that the
// tween keeps belonging to the object that owns the property:
//
//   inline engine::Tween TweenFieldOfView(Camera& camera, float to, float duration) {
//       return engine::TweenSystem::Of(camera).To<float>(
//           camera, [&camera] { return camera.FieldOfView(); },
//           [&camera](float v) { camera.SetFieldOfView(v); }, to, duration);
//   }
//
// The same shape serves viewport rectangles (Rect), colours and alphas (Color, float) and fill
// amounts (float). Capture only the target (and plain values): a capture of at most two
// pointers' size is stored inside the std::function, without allocating.
//
// Sequences (Tween.h) hold tweens, intervals and callbacks; a sequence with only callbacks has
// no target of its own, so give it one with SetTarget when its callbacks touch a component.
//
// Steady state allocates nothing: records are pooled and reused, and a frame only reads and
// writes them.

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/Engine.h"
#include "engine/math/Color.h"
#include "engine/math/Geometry.h"
#include "engine/math/Vec.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {

class Component;
class Node;
class Object;

// How a position shake moves (see TweenSystem::ShakePosition).
struct ShakeOptions {
    float strength = 1.0f;     // the largest offset, in world units
    int vibrato = 10;          // swings per second
    float randomness = 90.0f;  // degrees by which each swing may turn away from the opposite
    bool snapping = false;     // round positions to whole units
    bool fadeOut = true;       // swings shrink to nothing by the end
    bool planar = false;       // keep the swings in the node's XY plane (no depth)
};

class TweenSystem final : public Service {
public:
    explicit TweenSystem(Engine& engine);
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // The service of the engine that owns this node or component.
    static TweenSystem& Of(const Node& node);
    static TweenSystem& Of(const Component& component);

    // --- Placement of a node (its scene object is the target) ---------------------------------
    Tween Move(Node& node, Vec3 to, float duration);
    Tween MoveX(Node& node, float x, float duration);
    Tween MoveY(Node& node, float y, float duration);
    Tween MoveZ(Node& node, float z, float duration);
    Tween LocalMove(Node& node, Vec3 to, float duration);
    Tween LocalMoveX(Node& node, float x, float duration);
    Tween LocalMoveY(Node& node, float y, float duration);
    Tween LocalMoveZ(Node& node, float z, float duration);
    // World rotation from the node's current world Euler angles to `toEuler` (degrees).
    Tween Rotate(Node& node, Vec3 toEuler, float duration, RotateMode mode = RotateMode::Shortest);
    Tween LocalRotate(Node& node, Vec3 toEuler, float duration,
                      RotateMode mode = RotateMode::Shortest);
    // Local scale.
    Tween Scale(Node& node, Vec3 to, float duration);
    Tween Scale(Node& node, float uniform, float duration);
    Tween ScaleX(Node& node, float x, float duration);
    Tween ScaleY(Node& node, float y, float duration);
    Tween ScaleZ(Node& node, float z, float duration);
    // Swings the world position about where it was when the shake started and ends exactly
    // there: max(2, vibrato × duration) swings, each roughly opposite the one before, the first in
    // a random direction (engine::Random), shrinking linearly to nothing when fading out. Each
    // swing follows the tween's ease.
    Tween ShakePosition(Node& node, float duration, const ShakeOptions& options = {});
    // The same on the local position.
    Tween ShakeLocalPosition(Node& node, float duration, const ShakeOptions& options = {});

    // --- Any value of an object ----------------------------------------------------------------
    // T is float, Vec2, Vec3, Color or Rect. The getter is called once, when the tween starts;
    // the setter every frame. Neither is called once `target` is destroyed.
    template <class T>
    Tween To(const Object& target, std::type_identity_t<std::function<T()>> getter,
             std::type_identity_t<std::function<void(T)>> setter, T to, float duration);

    // --- Sequences -----------------------------------------------------------------------------
    Sequence NewSequence();

    // --- Control -------------------------------------------------------------------------------
    // Kills every tween and sequence whose target is `target` (tweens inside sequences go with
    // their sequence); returns how many.
    int Kill(const Object& target, bool complete = false);
    int KillAll(bool complete = false);
    bool IsTweening(const Object& target) const;
    // Tweens and sequences being played, not counting those inside sequences.
    int ActiveCount() const;

    // The ease of tweens made from now on that do not set one (kDefaultEase to begin with).
    void SetDefaultEase(Ease ease) { defaultEase_ = ease; }
    Ease DefaultEase() const { return defaultEase_; }

private:
    Tween MakeNodeTween(Node& node, int binding, uint8_t axisMask, Vec3 to, float duration,
                        RotateMode mode);
    // One axis (0 x, 1 y, 2 z) of a node's vector property; the other axes are left as they are.
    Tween MakeAxisTween(Node& node, int binding, int axis, float to, float duration);
    Tween MakeShake(Node& node, bool world, float duration, const ShakeOptions& options);
    Tween MakeCustom(const Object& target, std::function<float()> get,
                     std::function<void(float)> set, float to, float duration);
    Tween MakeCustom(const Object& target, std::function<Vec2()> get, std::function<void(Vec2)> set,
                     Vec2 to, float duration);
    Tween MakeCustom(const Object& target, std::function<Vec3()> get, std::function<void(Vec3)> set,
                     Vec3 to, float duration);
    Tween MakeCustom(const Object& target, std::function<Color()> get,
                     std::function<void(Color)> set, Color to, float duration);
    Tween MakeCustom(const Object& target, std::function<Rect()> get, std::function<void(Rect)> set,
                     Rect to, float duration);
    template <class T>
    Tween MakeTyped(const Object& target, std::function<T()> get, std::function<void(T)> set, T to,
                    float duration, uint8_t components);
    void Update(float scaledDelta);

    Engine& engine_;
    std::shared_ptr<tween_detail::Pool> pool_;
    ListenerId hook_ = 0;
    Ease defaultEase_ = kDefaultEase;
};

template <class T>
Tween TweenSystem::To(const Object& target, std::type_identity_t<std::function<T()>> getter,
                      std::type_identity_t<std::function<void(T)>> setter, T to, float duration) {
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> ||
                      std::is_same_v<T, Color> || std::is_same_v<T, Rect>,
                  "To tweens float, Vec2, Vec3, Color or Rect values");
    return MakeCustom(target, std::move(getter), std::move(setter), to, duration);
}

}  // namespace engine
