#include "engine/host/al/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#else
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#endif

namespace engine {
namespace {

class OpenAlBackend : public AudioBackend {
public:
    static constexpr int kMaxVoices = 32;

    OpenAlBackend(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
        alGenSources(kMaxVoices, sources_);
        for (ALuint s : sources_) free_.push_back(s);
    }

    ~OpenAlBackend() override {
        for (ALuint s : sources_) alSourceStop(s);
        alDeleteSources(kMaxVoices, sources_);
        for (auto& [clip, b] : buffers_) alDeleteBuffers(1, &b.buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    VoiceId Play(const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params) override {
        if (!clip || clip->SampleFrames() == 0 || free_.empty()) return 0;
        const ALuint buffer = BufferFor(clip);
        if (buffer == 0) return 0;
        const ALuint source = free_.back();
        free_.pop_back();
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        Apply(source, params);
        const VoiceId id = nextId_++;
        voices_[id] = Voice{source, clip, params};
        if (params.pitch > 0 && !paused_) alSourcePlay(source);
        return id;
    }

    void Stop(VoiceId voice) override {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return;
        Release(it);
    }

    void SetParams(VoiceId voice, const VoiceParams& params) override {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return;
        Voice& v = it->second;
        const bool wasHeld = v.params.pitch <= 0;
        v.params = params;
        Apply(v.source, params);
        if (paused_) return;
        // OpenAL has no pitch 0: a held voice is paused and resumes when its pitch returns.
        if (params.pitch <= 0 && !wasHeld)
            alSourcePause(v.source);
        else if (params.pitch > 0 && wasHeld)
            alSourcePlay(v.source);
    }

    bool IsPlaying(VoiceId voice) const override { return voices_.count(voice) != 0; }

    double Position(VoiceId voice) const override {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return 0;
        ALfloat seconds = 0;
        alGetSourcef(it->second.source, AL_SEC_OFFSET, &seconds);
        return seconds;
    }

    void Update(double) override {
        if (paused_) return;
        for (auto it = voices_.begin(); it != voices_.end();) {
            ALint state = AL_STOPPED;
            alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
            const bool held = it->second.params.pitch <= 0;
            if (state == AL_STOPPED || (state == AL_INITIAL && !held))
                it = Release(it);
            else
                ++it;
        }
        // Buffers of clips nobody holds any more are freed once no voice plays them.
        for (auto it = buffers_.begin(); it != buffers_.end();) {
            if (it->second.clip.expired() && !InUse(it->second.buffer)) {
                alDeleteBuffers(1, &it->second.buffer);
                it = buffers_.erase(it);
            } else {
                ++it;
            }
        }
    }

    void SetPaused(bool paused) override {
        if (paused == paused_) return;
        paused_ = paused;
        for (auto& [id, v] : voices_) {
            if (v.params.pitch <= 0) continue;
            if (paused)
                alSourcePause(v.source);
            else
                alSourcePlay(v.source);
        }
    }

    int PlayingVoiceCount() const override { return static_cast<int>(voices_.size()); }
    const char* Name() const override { return "openal"; }

private:
    struct Voice {
        ALuint source;
        std::shared_ptr<const AudioClip> clip;
        VoiceParams params;
    };
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        ALuint buffer = 0;
    };

    void Apply(ALuint source, const VoiceParams& p) {
        alSourcef(source, AL_GAIN, std::clamp(p.volume, 0.0f, 1.0f));
        alSourcef(source, AL_PITCH, std::clamp(p.pitch, 0.01f, 3.0f));
        alSourcei(source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    }

    std::map<VoiceId, Voice>::iterator Release(std::map<VoiceId, Voice>::iterator it) {
        alSourceStop(it->second.source);
        alSourcei(it->second.source, AL_BUFFER, 0);
        free_.push_back(it->second.source);
        return voices_.erase(it);
    }

    bool InUse(ALuint buffer) const {
        for (const auto& [id, v] : voices_) {
            ALint b = 0;
            alGetSourcei(v.source, AL_BUFFER, &b);
            if (static_cast<ALuint>(b) == buffer) return true;
        }
        return false;
    }

    ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip) {
        auto it = buffers_.find(clip.get());
        if (it != buffers_.end()) {
            if (!it->second.clip.expired()) return it->second.buffer;
            // A new clip at the address of a freed one.
            alDeleteBuffers(1, &it->second.buffer);
            buffers_.erase(it);
        }
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        const ALenum format = clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        alBufferData(buffer, format, clip->samples.data(),
                     static_cast<ALsizei>(clip->samples.size() * sizeof(int16_t)), clip->frequency);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &buffer);
            return 0;
        }
        buffers_[clip.get()] = Buffer{clip, buffer};
        return buffer;
    }

    ALCdevice* device_;
    ALCcontext* context_;
    ALuint sources_[kMaxVoices] = {};
    std::vector<ALuint> free_;
    std::map<VoiceId, Voice> voices_;
    std::map<const AudioClip*, Buffer> buffers_;
    VoiceId nextId_ = 1;
    bool paused_ = false;
};

#if !defined(__EMSCRIPTEN__)
// While the device opens, the sound libraries below OpenAL (ALSA above all) report every
// back-end they try and fail on straight to the standard error: eight lines on a machine with
// no sound card. The caller says it in one line instead, so their noise goes to /dev/null.
class QuietStandardError {
public:
    QuietStandardError() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStandardError() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_ = -1;
};
#else
// The browser's console keeps what Web Audio says.
struct QuietStandardError {
    QuietStandardError() {}
};
#endif

}  // namespace

std::unique_ptr<AudioBackend> CreateOpenAlBackend(std::string* error) {
    ALCdevice* device = nullptr;
    {
        QuietStandardError quiet;
        device = alcOpenDevice(nullptr);
    }
    if (device == nullptr) {
        if (error) *error = "no sound device";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (context == nullptr || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        if (error) *error = "cannot create an OpenAL context";
        return nullptr;
    }
    alGetError();
    return std::make_unique<OpenAlBackend>(device, context);
}

void ResumeOpenAlAfterUserGesture() {
#if defined(__EMSCRIPTEN__)
    // Emscripten's OpenAL keeps one Web Audio context per OpenAL context; browsers create them
    // suspended until the page has seen a gesture.
    // clang-format off
    EM_ASM({
        if (typeof AL != 'undefined' && AL.contexts) {
            for (var id in AL.contexts) {
                var c = AL.contexts[id];
                if (c && c.audioCtx && c.audioCtx.state == 'suspended') c.audioCtx.resume();
            }
        }
    });
    // clang-format on
#endif
}

}  // namespace engine
