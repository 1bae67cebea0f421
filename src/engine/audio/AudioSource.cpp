#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"

namespace engine {

AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      volume(other.volume),
      pitch(other.pitch),
      loop(other.loop),
      mute(other.mute),
      playOnAwake(other.playOnAwake) {}

AudioSource::~AudioSource() {
    if (system_ != nullptr) {
        StopVoices();
        system_->Unregister(*this);
    }
}

VoiceParams AudioSource::MainParams() const {
    const float gain = mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    return {gain * (system_ ? system_->Volume() : 1.0f), std::clamp(pitch, 0.0f, 3.0f), loop};
}

VoiceParams AudioSource::OneShotParams(float scale) const {
    VoiceParams p = MainParams();
    p.volume *= std::max(scale, 0.0f);
    p.loop = false;
    return p;
}

void AudioSource::Play() {
    if (system_ == nullptr || !clip) return;
    if (main_ != 0) system_->StopVoice(main_);
    main_ = system_->StartVoice(clip, MainParams());
}

void AudioSource::Stop() {
    StopVoices();
}

void AudioSource::StopVoices() {
    if (system_ == nullptr) return;
    if (main_ != 0) system_->StopVoice(main_);
    main_ = 0;
    for (const OneShot& s : oneShots_) system_->StopVoice(s.voice);
    oneShots_.clear();
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    if (system_ == nullptr || !oneShot) return;
    const VoiceId v = system_->StartVoice(oneShot, OneShotParams(volumeScale));
    if (v != 0) oneShots_.push_back({v, volumeScale});
}

bool AudioSource::IsPlaying() const {
    return system_ != nullptr && main_ != 0 && system_->Backend().IsPlaying(main_);
}

float AudioSource::Time() const {
    if (system_ == nullptr || main_ == 0) return 0;
    return static_cast<float>(system_->Backend().Position(main_));
}

int AudioSource::PlayingOneShotCount() const {
    if (system_ == nullptr) return 0;
    return static_cast<int>(std::count_if(oneShots_.begin(), oneShots_.end(), [this](auto& s) {
        return system_->Backend().IsPlaying(s.voice);
    }));
}

void AudioSource::Sync() {
    AudioBackend& backend = system_->Backend();
    if (main_ != 0) {
        if (backend.IsPlaying(main_))
            system_->SetVoiceParams(main_, MainParams());
        else
            main_ = 0;
    }
    std::erase_if(oneShots_, [&](const OneShot& s) { return !backend.IsPlaying(s.voice); });
    for (const OneShot& s : oneShots_) system_->SetVoiceParams(s.voice, OneShotParams(s.scale));
}

void AudioSource::OnEnable() {
    GetEngine().GetService<AudioSystem>().Register(*this);
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    if (system_ == nullptr) return;
    StopVoices();
    system_->Unregister(*this);
}

void AudioSource::OnDestroy() {
    OnDisable();
}

}  // namespace engine
