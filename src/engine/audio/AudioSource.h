#pragma once
// A component that plays audio clips: one main clip (Play, Stop, loop, isPlaying) and any number
// of overlapping one-shots (PlayOneShot). Volume, pitch, loop and mute are plain fields; changes
// reach the playing voices at the start of the next frame. Play on awake starts the clip each time
// the source becomes enabled; disabling or destroying the source stops everything it plays.

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSystem;

class AudioSource : public Component {
public:
    std::shared_ptr<const AudioClip> clip;
    float volume = 1;  // 0..1
    float pitch = 1;   // playback speed, clamped to 0..3
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;

    AudioSource() = default;
    // A copy takes the settings, not the sounds that are playing.
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    // Starts the main clip from its beginning (restarting it if it plays). Does nothing without
    // a clip or while the source is not active and enabled.
    void Play();
    // Stops the main clip and every one-shot of this source.
    void Stop();
    // Plays `oneShot` once over whatever plays, at volume × volumeScale, with the source's pitch.
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1);

    // Whether the main clip is playing (one-shots do not count).
    bool IsPlaying() const;
    // Seconds into the main clip.
    float Time() const;
    int PlayingOneShotCount() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    VoiceParams MainParams() const;
    VoiceParams OneShotParams(float scale) const;
    // Pushes the current fields to the voices and forgets voices that have ended.
    void Sync();
    void StopVoices();

    VoiceId main_ = 0;
    struct OneShot {
        VoiceId voice;
        float scale;
    };
    std::vector<OneShot> oneShots_;
    AudioSystem* system_ = nullptr;  // set while registered
};

}  // namespace engine
