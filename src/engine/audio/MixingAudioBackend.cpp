/*
 * Update turns elapsed time into whole output frames, and RenderFrame makes each one by summing an
 * interpolated sample of every voice, moving the voices on and appending a left and a right sample
 * to output_. A voice counts as playing for as long as it is in voices_; Stop or reaching the end
 * of its clip removes it.
 */
#include "engine/audio/MixingAudioBackend.h"

#include <algorithm>
#include <cmath>

namespace engine {

VoiceId MixingAudioBackend::Play(const std::shared_ptr<const AudioClip>& clip,
                                 const VoiceParams& params) {
    // An empty clip would leave RenderFrame no sample to read, and Position divides by the
    // frequency.
    if (!clip || clip->SampleFrames() == 0 || clip->frequency <= 0) return 0;
    if (static_cast<int>(voices_.size()) >= kMaxVoices) return 0;
    const VoiceId id = nextId_++;
    voices_[id] = Voice{clip, params, 0};
    return id;
}

void MixingAudioBackend::Stop(VoiceId voice) {
    voices_.erase(voice);
}

void MixingAudioBackend::SetParams(VoiceId voice, const VoiceParams& params) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.params = params;
}

double MixingAudioBackend::Position(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0.0 : it->second.frame / it->second.clip->frequency;
}

void MixingAudioBackend::Update(double realDeltaSeconds) {
    if (paused_ || realDeltaSeconds <= 0) return;
    // The fraction is carried over: at 44100 Hz, 0.0001 s is 4.41 frames, so 4 are rendered and
    // 0.41 waits.
    pendingFrames_ += realDeltaSeconds * rate_;
    while (pendingFrames_ >= 1) {
        pendingFrames_ -= 1;
        RenderFrame();
    }
}

void MixingAudioBackend::RenderFrame() {
    double mix[2] = {0, 0};
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        const AudioClip& clip = *v.clip;
        const int frames = clip.SampleFrames();
        const float pitch = std::clamp(v.params.pitch, 0.0f, 3.0f);
        const double gain = std::clamp(v.params.volume, 0.0f, 1.0f);
        // Linear interpolation between the clip's neighbouring frames: never beyond either.
        const int at = static_cast<int>(v.frame);
        const double t = v.frame - at;
        // After the last frame a loop blends into its first one, while a voice that plays once
        // holds its last.
        const int next = at + 1 < frames ? at + 1 : (v.params.loop ? 0 : at);
        for (int channel = 0; channel < 2; ++channel) {
            const int c = clip.channels == 2 ? channel : 0;
            const double a = clip.samples[static_cast<size_t>(at * clip.channels + c)];
            const double b = clip.samples[static_cast<size_t>(next * clip.channels + c)];
            mix[channel] += gain * (a + (b - a) * t) / 32768.0;
        }
        // A 22050 Hz clip in a 44100 Hz mix moves half a frame per output frame, or a whole one at
        // pitch 2.
        v.frame += static_cast<double>(clip.frequency) * pitch / rate_;
        if (v.frame >= frames) {
            if (v.params.loop) {
                // The overshoot is kept so the loop stays in time: 100.5 in a 100-frame clip
                // becomes 0.5.
                v.frame = std::fmod(v.frame, frames);
            } else {
                it = voices_.erase(it);
                continue;
            }
        }
        ++it;
    }
    for (double m : mix) {
        peak_ = std::max(peak_, std::fabs(m));
        const double scaled = std::round(m * 32768.0);
        // A mix of 1.0 scales to 32768 and counts as clipped, while -1.0 just fits.
        if (scaled > 32767 || scaled < -32768) ++clipped_;
        output_.push_back(static_cast<int16_t>(std::clamp(scaled, -32768.0, 32767.0)));
    }
}

}  // namespace engine
