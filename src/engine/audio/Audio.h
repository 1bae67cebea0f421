#pragma once
// The engine's audio service: owns the backend the host installed (silent until then), keeps the
// enabled audio sources' settings in step with their voices and advances the backend once per
// frame by real (unscaled) time, so a time scale of 0 does not freeze the music.
//
// Every voice starts here, and two rules keep the mix clean whatever the backend:
//   - Starts of one clip close together are one sound: within kSameClipWindow real seconds of a
//     clip's first start, the second and third start play at kRepeatGain and its square, and any
//     more are dropped (several pins setting in one frame click once, with a little body).
//   - The mix never clips: while the voices' peaks (each clip's loudest sample times the gain
//     its source asks for) add up to more than kCeiling (-1 dBFS), every voice is lowered by the
//     same factor so that the sum is kCeiling; a voice is never raised above what its source
//     asks. The sum of the peaks bounds every sample of the sum, so no sample reaches full scale.

#include <map>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/VoiceMap.h"
#include "engine/core/Engine.h"

namespace engine {

class AudioSource;

class AudioSystem : public Service {
public:
    explicit AudioSystem(Engine& engine);
    ~AudioSystem() override;

    AudioBackend& Backend() { return *backend_; }
    // Installed by a host, at start-up or later (the web page opens its sound device at the
    // first touch). Voices of the old backend end; a source that was looping its main clip starts
    // it again from the beginning on the new one, so the music goes on. One-shots and clips
    // that play once are not carried over: heard late, they would be out of place.
    void SetBackend(std::unique_ptr<AudioBackend> backend);

    // The host reports the application going to or returning from the background.
    void SetPaused(bool paused);
    bool Paused() const { return paused_; }

    // Global gain applied to every source (the listener's volume), 0..1.
    float Volume() const { return volume_; }
    void SetVolume(float volume);

    static constexpr double kSameClipWindow = 0.04;
    static constexpr int kStartsPerWindow = 3;
    static constexpr float kRepeatGain = 0.5f;
    static constexpr float kCeiling = 0.89125094f;  // -1 dBFS

    // Starts `clip` under the rules above; 0 when the start was merged away or the backend has no
    // voice to spare. The voice's gain is params.volume at most.
    VoiceId StartVoice(const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params);
    // What the voice's source asks for now; it reaches the backend, under the rules above, at
    // the frame's sync.
    void SetVoiceParams(VoiceId voice, const VoiceParams& params);
    void StopVoice(VoiceId voice);
    // The common factor the voices are lowered by now (1 when their peaks fit under kCeiling).
    float MixGain() const { return mixGain_; }
    // The loudest sample of `clip`, 0..1 of full scale (computed once per clip).
    float Peak(const std::shared_ptr<const AudioClip>& clip);

private:
    friend class AudioSource;
    void Register(AudioSource& source);
    void Unregister(AudioSource& source);
    void OnFrame();
    // Recomputes the common factor, counting a voice about to start of `extraLoudness`, and
    // gives every voice its gain.
    void Rebalance(float extraLoudness = 0);

    struct Voice {
        VoiceParams asked;
        float startGain = 1;  // kRepeatGain^n for the n-th repeat in its window
        float peak = 0;
        // The most this voice adds to a sample of the mix before the common factor (a held
        // voice adds nothing).
        float Loudness() const {
            return asked.pitch > 0 ? peak * (asked.volume > 0 ? asked.volume : 0) * startGain : 0;
        }
    };
    struct RecentStart {
        std::weak_ptr<const AudioClip> clip;
        double firstAt = 0;
        int starts = 0;
    };
    struct PeakEntry {
        std::weak_ptr<const AudioClip> clip;
        float peak = 0;
    };

    Engine& engine_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioSource*> sources_;
    ListenerId hook_ = 0;
    bool paused_ = false;
    float volume_ = 1;
    VoiceMap<Voice> voices_;
    std::vector<RecentStart> recent_;
    std::map<const AudioClip*, PeakEntry> peaks_;
    float mixGain_ = 1;
};

}  // namespace engine
