#include "engine/audio/SilentAudioBackend.h"

#include <cmath>

#include "engine/core/Time.h"

namespace engine {

VoiceId SilentAudioBackend::Play(const std::shared_ptr<const AudioClip>& clip,
                                 const VoiceParams& params) {
    if (!clip || clip->Length() <= 0) return 0;
    if (static_cast<int>(voices_.size()) >= kMaxVoices) return 0;
    const VoiceId id = nextId_++;
    voices_[id] = Voice{clip, params, 0};
    return id;
}

void SilentAudioBackend::Stop(VoiceId voice) {
    voices_.erase(voice);
}

void SilentAudioBackend::SetParams(VoiceId voice, const VoiceParams& params) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.params = params;
}

bool SilentAudioBackend::IsPlaying(VoiceId voice) const {
    return voices_.count(voice) != 0;
}

double SilentAudioBackend::Position(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0.0 : it->second.position;
}

void SilentAudioBackend::Update(double realDeltaSeconds) {
    if (paused_ || realDeltaSeconds <= 0) return;
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        const double length = v.clip->Length();
        v.position += realDeltaSeconds * static_cast<double>(std::fmax(v.params.pitch, 0.0f));
        // The tolerance makes a 0.5 s clip end after exactly 30 frames of 1/60 s.
        if (v.position + kTimeEpsilon >= length) {
            if (v.params.loop) {
                v.position = std::fmod(v.position + kTimeEpsilon, length);
                if (v.position < kTimeEpsilon) v.position = 0;
            } else {
                it = voices_.erase(it);
                continue;
            }
        }
        ++it;
    }
}

}  // namespace engine
