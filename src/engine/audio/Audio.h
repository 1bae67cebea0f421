#pragma once
// The engine's audio service: owns the backend the host installed (silent until then), keeps the
// enabled audio sources' settings in step with their voices and advances the backend once per
// frame by real (unscaled) time, so a time scale of 0 does not freeze the music.

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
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

private:
    friend class AudioSource;
    void Register(AudioSource& source);
    void Unregister(AudioSource& source);
    void OnFrame();

    Engine& engine_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioSource*> sources_;
    ListenerId hook_ = 0;
    bool paused_ = false;
    float volume_ = 1;
};

}  // namespace engine
