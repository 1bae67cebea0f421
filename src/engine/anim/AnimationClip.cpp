/*
 * Builds keyframe tracks and writes their values at a given time onto scene objects. Each Animate
 * method flattens its typed keys into a sorted list of times and a plain list of floats, stride
 * floats per key, so that Apply can evaluate every kind of track with one call and only then
 * branch on the property. SampleAt looks up each track's target and applies it, while ClipPlayer,
 * a friend, can reach the same steps itself. Events sit in their own sorted list, and sampling
 * does not fire them.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Quat.h"

namespace engine {
namespace {

template <class T, class Put>
void Flatten(std::vector<Keyframe<T>>& keys, std::vector<float>& times, std::vector<float>& values,
             Put put) {
    // Stable, so keys at the same time keep the order they were given in.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe<T>& a, const Keyframe<T>& b) { return a.time < b.time; });
    times.reserve(keys.size());
    for (const auto& k : keys) {
        times.push_back(k.time);
        put(k.value, values);
    }
}

void PutVec3(Vec3 v, std::vector<float>& out) {
    out.push_back(v.x);
    out.push_back(v.y);
    out.push_back(v.z);
}

}  // namespace

AnimationClip::AnimationClip(std::string name, WrapMode wrap)
    : name_(std::move(name)), wrap_(wrap) {}

// A negative length_ means none was set. The length is then worked out on each call, so it follows
// later additions: a last key at 0.4 and a last event at 0.5 give 0.5. Reading only back() relies
// on times and events being sorted. An empty clip has length 0.
float AnimationClip::Length() const {
    if (length_ >= 0) return length_;
    float last = 0;
    for (const auto& t : tracks_)
        if (!t.times.empty()) last = std::max(last, t.times.back());
    if (!events_.empty()) last = std::max(last, events_.back().time);
    return last;
}

AnimationClip& AnimationClip::SetLength(float seconds) {
    // Clamped so that a set length can never look like the negative mark for an unset one.
    length_ = std::max(0.0f, seconds);
    return *this;
}

AnimationClip& AnimationClip::SetWrapMode(WrapMode wrap) {
    wrap_ = wrap;
    return *this;
}

// Every stored track has at least one key, which Apply counts on when it evaluates without
// checking.
AnimationClip& AnimationClip::AddTrack(Track track) {
    if (track.times.empty()) {
        LogLine() << "AnimationClip '" << name_ << "': a track without keys was left out";
        return *this;
    }
    tracks_.push_back(std::move(track));
    return *this;
}

AnimationClip& AnimationClip::AnimateLocalPosition(std::string path,
                                                   std::vector<Keyframe<Vec3>> keys,
                                                   Interpolation interpolation, uint8_t axes) {
    Track t{Property::LocalPosition, std::move(path), interpolation, axes, 3, {}, {}, {}, {}};
    Flatten(keys, t.times, t.values, PutVec3);
    return AddTrack(std::move(t));
}

AnimationClip& AnimationClip::AnimateLocalEulerAngles(std::string path,
                                                      std::vector<Keyframe<Vec3>> keys,
                                                      Interpolation interpolation) {
    // All axes, because Apply builds the whole rotation from the three angles and uses no mask for
    // it.
    Track t{Property::LocalEuler, std::move(path), interpolation, Axes::All, 3, {}, {}, {}, {}};
    Flatten(keys, t.times, t.values, PutVec3);
    return AddTrack(std::move(t));
}

AnimationClip& AnimationClip::AnimateLocalScale(std::string path, std::vector<Keyframe<Vec3>> keys,
                                                Interpolation interpolation, uint8_t axes) {
    Track t{Property::LocalScale, std::move(path), interpolation, axes, 3, {}, {}, {}, {}};
    Flatten(keys, t.times, t.values, PutVec3);
    return AddTrack(std::move(t));
}

AnimationClip& AnimationClip::AnimateActive(std::string path, std::vector<Keyframe<bool>> keys) {
    // Constant keeps the flag from switching between keys: with linear values, true at 0 and false
    // at 1 would already turn off at 0.5.
    Track t{
        Property::Active, std::move(path), Interpolation::Constant, Axes::All, 1, {}, {}, {}, {}};
    Flatten(keys, t.times, t.values,
            [](bool v, std::vector<float>& out) { out.push_back(v ? 1.0f : 0.0f); });
    return AddTrack(std::move(t));
}

AnimationClip& AnimationClip::AnimateFloat(std::string path, std::vector<Keyframe<float>> keys,
                                           FloatSetter setter, Interpolation interpolation) {
    Track t{Property::Float,
            std::move(path),
            interpolation,
            Axes::All,
            1,
            {},
            {},
            std::move(setter),
            {}};
    Flatten(keys, t.times, t.values, [](float v, std::vector<float>& out) { out.push_back(v); });
    return AddTrack(std::move(t));
}

AnimationClip& AnimationClip::AnimateColor(std::string path, std::vector<Keyframe<Color>> keys,
                                           ColorSetter setter, Interpolation interpolation) {
    Track t{Property::Color,  std::move(path), interpolation, Axes::All, 4, {}, {}, {},
            std::move(setter)};
    Flatten(keys, t.times, t.values, [](Color c, std::vector<float>& out) {
        out.push_back(c.r);
        out.push_back(c.g);
        out.push_back(c.b);
        out.push_back(c.a);
    });
    return AddTrack(std::move(t));
}

// A negative time becomes 0. upper_bound places the event after those at the same time: with
// events at 0.1 and 0.4, another at 0.4 goes third.
AnimationClip& AnimationClip::AddEvent(float time, std::string handlerName) {
    FrameEvent e{std::max(0.0f, time), std::move(handlerName)};
    const auto at =
        std::upper_bound(events_.begin(), events_.end(), e.time,
                         [](float t, const FrameEvent& other) { return t < other.time; });
    events_.insert(at, std::move(e));
    return *this;
}

// Returns null when no descendant matches the path; SampleAt then skips that track and still
// applies the others.
SceneObject* AnimationClip::Resolve(SceneObject& root, const Track& track) const {
    if (track.path.empty()) return &root;
    Node* n = root.GetNode().Find(track.path);
    return n != nullptr ? &n->Owner() : nullptr;
}

void AnimationClip::Apply(const Track& track, SceneObject& target, float time) const {
    // Four floats hold the widest stride, that of a colour.
    float v[4];
    anim_detail::EvaluateKeys(track.times.data(), track.values.data(), track.stride,
                              track.times.size(), time, track.interpolation, v);
    Node& node = target.GetNode();
    // Starts from the node's present value and overwrites only the axes whose bit is set: a mask
    // of 5 (X and Z) leaves y alone.
    auto masked = [&](Vec3 current) {
        for (int i = 0; i < 3; ++i)
            if (track.axes & (1u << i)) current[i] = v[i];
        return current;
    };
    switch (track.property) {
        case Property::LocalPosition:
            node.SetLocalPosition(masked(node.LocalPosition()));
            break;
        case Property::LocalEuler:
            node.SetLocalRotation(Quat::Euler(v[0], v[1], v[2]));
            break;
        case Property::LocalScale:
            node.SetLocalScale(masked(node.LocalScale()));
            break;
        case Property::Active:
            target.SetActive(v[0] > 0.5f);
            break;
        case Property::Float:
            // Calling an empty std::function would throw, so a track without a setter does
            // nothing.
            if (track.floatSetter) track.floatSetter(target, v[0]);
            break;
        case Property::Color:
            if (track.colorSetter) track.colorSetter(target, Color{v[0], v[1], v[2], v[3]});
            break;
    }
}

// Tracks apply in the order they were added, so the later of two tracks on the same property wins.
void AnimationClip::SampleAt(SceneObject& root, float time) const {
    for (const auto& t : tracks_)
        if (SceneObject* target = Resolve(root, t)) Apply(t, *target, time);
}

}  // namespace engine
