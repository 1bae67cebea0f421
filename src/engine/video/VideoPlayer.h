#pragma once
// A component that plays a VideoClip onto a UI surface (a RawImage). Preparing a clip takes
// until the next frame's update, as a real decoder needs time before its first picture; then
// prepareCompleted is raised, once per Prepare(). Play() on a clip not yet prepared prepares it
// and starts as soon as it is ready. With playOnStart (on by default) a source plays its clip as
// soon as it is enabled. Frames follow game time (unscaled, as video does not slow with the
// game); a looping clip starts over, any other stops on its last frame.
//
//   player.playOnStart = false;
//   player.prepareCompleted.Add([](engine::VideoPlayer& vp) { vp.Play(); });
//   player.clip = clip; player.Prepare();

#include <memory>

#include "engine/canvas/Image.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/video/VideoClip.h"

namespace engine {

class VideoPlayer : public Component {
public:
    std::shared_ptr<const VideoClip> clip;
    // The surface the frames are shown on; empty: the RawImage on this object, if any.
    Handle<RawImage> targetImage;
    bool playOnStart = true;
    bool isLooping = true;
    Event<VideoPlayer&> prepareCompleted;

    // Changing `clip` after Prepare() needs another Prepare().
    void Prepare();
    void Play();
    // Stops, goes back to the first frame and forgets the preparation.
    void Stop();

    bool IsPrepared() const { return state_ == State::Prepared || state_ == State::Playing; }
    bool IsPlaying() const { return state_ == State::Playing; }
    int Frame() const { return frame_; }
    double Time() const { return time_; }

    void VisitHandles(HandleVisitor& v) override { v(targetImage); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    enum class State { Idle, Preparing, Prepared, Playing };
    RawImage* Surface();
    void ShowFrame();

    State state_ = State::Idle;
    bool playWhenPrepared_ = false;
    std::shared_ptr<const VideoClip> prepared_;
    double time_ = 0;
    int frame_ = 0;
};

}  // namespace engine
