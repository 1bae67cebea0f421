#pragma once
// An animation clip: keyframed properties of an object and of its descendants over a length of
// time, and frame events that call named handlers (see FrameEvents.h). A clip is an asset: built
// once, shared by every object that plays it (through shared_ptr<const AnimationClip>), and not
// changed while it is played.
//
//   auto open = std::make_shared<engine::AnimationClip>("Open");
//   open->AnimateLocalEulerAngles("Door", {{0, {0, 0, 0}}, {0.4f, {0, -110, 0}}})
//       .AnimateActive("Door/Light", {{0, false}, {0.3f, true}})
//       .AddEvent(0.4f, "DidOpenAnimation_FrameEvent");
//
// A track names its object by a path of child names relative to the object that plays the clip
// ("" for that object itself, "Door/Light" for a grandchild; inactive children count). Colours,
// alphas and other values that live in components are animated through a setter, as tweens do:
//
//   clip->AnimateFloat("Circle", {{0, 0}, {0.2f, 1}}, [](engine::SceneObject& o, float a) {
//       if (auto* r = o.GetComponent<MeshRenderer>()) r->SetAlpha(a);
//   });

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Curve.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vec.h"

namespace engine {

class SceneObject;

namespace anim_detail {
class ClipPlayer;
}

// What a clip does when its time reaches its length.
enum class WrapMode : uint8_t {
    Once,          // stops on its last pose (an animator state holds it)
    Loop,          // starts over; events fire on every pass
    ClampForever,  // holds its last pose and counts as playing until stopped
};

// Axis masks of position and scale tracks: the other axes are left as they are.
struct Axes {
    static constexpr uint8_t X = 1, Y = 2, Z = 4, All = 7;
};

struct FrameEvent {
    float time = 0;
    std::string name;
};

class AnimationClip {
public:
    using FloatSetter = std::function<void(SceneObject&, float)>;
    using ColorSetter = std::function<void(SceneObject&, Color)>;

    explicit AnimationClip(std::string name, WrapMode wrap = WrapMode::Once);

    const std::string& Name() const { return name_; }
    // The set length, or else the time of the last key or event.
    float Length() const;
    AnimationClip& SetLength(float seconds);
    WrapMode Wrap() const { return wrap_; }
    AnimationClip& SetWrapMode(WrapMode wrap);
    bool IsLooping() const { return wrap_ == WrapMode::Loop; }

    // --- Tracks ----------------------------------------------------------------------------------
    AnimationClip& AnimateLocalPosition(std::string path, std::vector<Keyframe<Vec3>> keys,
                                        Interpolation interpolation = Interpolation::Linear,
                                        uint8_t axes = Axes::All);
    // Euler angles in degrees, interpolated per axis by their literal values (a key of 360 after
    // one of 0 is a full turn).
    AnimationClip& AnimateLocalEulerAngles(std::string path, std::vector<Keyframe<Vec3>> keys,
                                           Interpolation interpolation = Interpolation::Linear);
    AnimationClip& AnimateLocalScale(std::string path, std::vector<Keyframe<Vec3>> keys,
                                     Interpolation interpolation = Interpolation::Linear,
                                     uint8_t axes = Axes::All);
    // The active flag steps at each key.
    AnimationClip& AnimateActive(std::string path, std::vector<Keyframe<bool>> keys);
    AnimationClip& AnimateFloat(std::string path, std::vector<Keyframe<float>> keys,
                                FloatSetter setter,
                                Interpolation interpolation = Interpolation::Linear);
    AnimationClip& AnimateColor(std::string path, std::vector<Keyframe<Color>> keys,
                                ColorSetter setter,
                                Interpolation interpolation = Interpolation::Linear);

    // --- Events ----------------------------------------------------------------------------------
    AnimationClip& AddEvent(float time, std::string handlerName);
    // Sorted by time (events at the same time in the order they were added).
    const std::vector<FrameEvent>& Events() const { return events_; }

    size_t TrackCount() const { return tracks_.size(); }

    // Applies the pose at `time` to `root` and its descendants (paths looked up on each call;
    // players resolve them once).
    void SampleAt(SceneObject& root, float time) const;

private:
    friend class anim_detail::ClipPlayer;
    enum class Property : uint8_t { LocalPosition, LocalEuler, LocalScale, Active, Float, Color };
    struct Track {
        Property property;
        std::string path;
        Interpolation interpolation = Interpolation::Linear;
        uint8_t axes = Axes::All;
        int stride = 1;
        std::vector<float> times;
        std::vector<float> values;
        FloatSetter floatSetter;
        ColorSetter colorSetter;
    };

    AnimationClip& AddTrack(Track track);
    SceneObject* Resolve(SceneObject& root, const Track& track) const;
    void Apply(const Track& track, SceneObject& target, float time) const;

    std::string name_;
    WrapMode wrap_;
    float length_ = -1;
    std::vector<Track> tracks_;
    std::vector<FrameEvent> events_;
};

}  // namespace engine
