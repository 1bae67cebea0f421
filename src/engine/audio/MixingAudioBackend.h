#pragma once
// A backend that mixes its voices in software, the way a sound device sums them: each voice's
// samples times its gain, resampled to the output rate by its clip's rate and pitch, added
// together and written as 16-bit samples, where anything beyond full scale clips. It renders
// offline, as fast as it is advanced, into a buffer that can be inspected: the peak of the mix
// and how many samples clipped. Mono voices go to both channels unchanged (no pan law lowers
// them), so the mix is at least as loud as a device would play it.

#include <cstdint>
#include <map>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/VoiceMap.h"

namespace engine {

class MixingAudioBackend : public AudioBackend {
public:
    static constexpr int kMaxVoices = 32;

    explicit MixingAudioBackend(int outputRate = 44100) : rate_(outputRate) {}

    VoiceId Play(const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params) override;
    void Stop(VoiceId voice) override;
    void SetParams(VoiceId voice, const VoiceParams& params) override;
    bool IsPlaying(VoiceId voice) const override { return voices_.count(voice) != 0; }
    double Position(VoiceId voice) const override;
    // Renders the output frames that `realDeltaSeconds` spans.
    void Update(double realDeltaSeconds) override;
    void SetPaused(bool paused) override { paused_ = paused; }
    int PlayingVoiceCount() const override { return static_cast<int>(voices_.size()); }
    const char* Name() const override { return "mixer"; }

    int OutputRate() const { return rate_; }
    // The mix so far, stereo interleaved, as the device's 16-bit samples.
    const std::vector<int16_t>& Output() const { return output_; }
    // The largest magnitude of the mix before it was written, 1 = full scale (may exceed 1).
    double Peak() const { return peak_; }
    // Output samples whose mix went beyond full scale.
    int64_t ClippedSamples() const { return clipped_; }

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        VoiceParams params;
        double frame = 0;  // position in the clip's sample frames
    };
    void RenderFrame();

    int rate_;
    VoiceMap<Voice> voices_;
    VoiceId nextId_ = 1;
    bool paused_ = false;
    double pendingFrames_ = 0;
    std::vector<int16_t> output_;
    double peak_ = 0;
    int64_t clipped_ = 0;
};

}  // namespace engine
