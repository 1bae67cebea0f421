#pragma once
// The headless audio backend: no sound, but every voice advances by real time times its pitch
// and ends when it reaches its clip's length, so tests can rely on when sounds stop.

#include <map>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/VoiceMap.h"

namespace engine {

class SilentAudioBackend : public AudioBackend {
public:
    // Phones mix a few dozen voices; the same limit keeps runaway one-shots visible in tests.
    static constexpr int kMaxVoices = 32;

    VoiceId Play(const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params) override;
    void Stop(VoiceId voice) override;
    void SetParams(VoiceId voice, const VoiceParams& params) override;
    bool IsPlaying(VoiceId voice) const override;
    double Position(VoiceId voice) const override;
    void Update(double realDeltaSeconds) override;
    void SetPaused(bool paused) override { paused_ = paused; }
    int PlayingVoiceCount() const override { return static_cast<int>(voices_.size()); }
    const char* Name() const override { return "silent"; }

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        VoiceParams params;
        double position = 0;
    };
    VoiceMap<Voice> voices_;
    VoiceId nextId_ = 1;
    bool paused_ = false;
};

}  // namespace engine
