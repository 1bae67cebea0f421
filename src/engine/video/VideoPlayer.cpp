/*
 * Runs playback as a small state machine that OnUpdate advances. Prepare and Play mostly set state
 * and flags; the next update takes the clip into prepared_, shows its first frame and raises the
 * event. From then on frames come from prepared_, so assigning another clip does not disturb the
 * one playing.
 */
#include "engine/video/VideoPlayer.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace engine {

void VideoPlayer::Prepare() {
    if (!clip) return;
    state_ = State::Preparing;
    prepared_.reset();
}

void VideoPlayer::Play() {
    if (!clip) return;
    // A prepared clip resumes at its current time; if `clip` has been changed since, it is
    // prepared afresh.
    if (IsPrepared() && prepared_ == clip) {
        state_ = State::Playing;
        return;
    }
    playWhenPrepared_ = true;
    if (state_ != State::Preparing) Prepare();
}

void VideoPlayer::Stop() {
    state_ = State::Idle;
    playWhenPrepared_ = false;
    prepared_.reset();
    time_ = 0;
    frame_ = 0;
}

void VideoPlayer::OnEnable() {
    if (playOnStart && clip) Play();
}

void VideoPlayer::OnDisable() {
    // Time and the prepared clip are kept, so a later Play() continues from here.
    if (state_ == State::Playing) state_ = State::Prepared;
}

RawImage* VideoPlayer::Surface() {
    if (RawImage* target = targetImage.Get()) return target;
    return Owner().GetComponent<RawImage>();
}

void VideoPlayer::ShowFrame() {
    RawImage* surface = Surface();
    if (surface == nullptr || !prepared_) return;
    surface->texture = prepared_->Sheet();
    surface->uvRect = prepared_->FrameUv(frame_);
}

void VideoPlayer::OnUpdate() {
    switch (state_) {
        case State::Idle:
        case State::Prepared:
            return;
        case State::Preparing:
            prepared_ = clip;
            time_ = 0;
            frame_ = 0;
            if (!prepared_) {
                state_ = State::Idle;
                return;
            }
            state_ = State::Prepared;
            ShowFrame();
            prepareCompleted.Invoke(*this);
            // The handler may have called Play() or Stop() itself, so playback starts only if the
            // state is still Prepared.
            if (state_ == State::Prepared && playWhenPrepared_) state_ = State::Playing;
            playWhenPrepared_ = false;
            return;
        case State::Playing: {
            time_ += GetEngine().Time().unscaledDeltaTime;
            const double length = prepared_->Length();
            if (time_ >= length) {
                // fmod keeps the overshoot, so a 2 s clip at 2.1 s goes on from 0.1 s; a zero
                // length would give NaN.
                if (isLooping && length > 0) {
                    time_ = std::fmod(time_, length);
                } else {
                    time_ = length;
                    frame_ = prepared_->frameCount - 1;
                    state_ = State::Prepared;
                    ShowFrame();
                    return;
                }
            }
            // At 12 frames per second, 0.5 s is frame 6; the cap guards against rounding up past
            // the last frame.
            frame_ =
                std::min(prepared_->frameCount - 1, static_cast<int>(time_ * prepared_->frameRate));
            ShowFrame();
            return;
        }
    }
}

}  // namespace engine
