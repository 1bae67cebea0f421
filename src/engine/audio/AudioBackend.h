#pragma once
// The narrow interface between audio sources and a sound device: voices that play one clip each.
// The desktop and web hosts install an OpenAL backend; headless runs keep the silent one, which
// plays nothing but keeps time exactly as a device would.

#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"

namespace engine {

using VoiceId = uint64_t;  // 0 is no voice

struct VoiceParams {
    float volume = 1;  // linear gain, 0..1
    float pitch = 1;   // playback speed; 0 holds the voice where it is
    bool loop = false;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Starts `clip` from its beginning. Returns 0 when the device has no voice to spare; the
    // sound is then dropped, as a phone drops a sound beyond its voice limit.
    virtual VoiceId Play(const std::shared_ptr<const AudioClip>& clip,
                         const VoiceParams& params) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetParams(VoiceId voice, const VoiceParams& params) = 0;
    // True until a non-looping voice reaches the end of its clip or is stopped.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    // Seconds into the clip (at pitch 1); 0 for a voice that is not playing.
    virtual double Position(VoiceId voice) const = 0;
    // Advances by the real time since the last call and reclaims finished voices.
    virtual void Update(double realDeltaSeconds) = 0;
    // The application went to (true) or came back from the background: hold every voice.
    virtual void SetPaused(bool paused) = 0;
    virtual int PlayingVoiceCount() const = 0;
    virtual const char* Name() const = 0;
};

}  // namespace engine
