#include "engine/audio/Audio.h"

#include <vector>

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"

namespace engine {

AudioSystem::AudioSystem(Engine& engine)
    : engine_(engine), backend_(std::make_unique<SilentAudioBackend>()) {
    hook_ = engine_.AddPhaseHook(FramePhase::BeginFrame, [this](float) { OnFrame(); });
}

AudioSystem::~AudioSystem() {
    engine_.RemovePhaseHook(FramePhase::BeginFrame, hook_);
    for (AudioSource* s : sources_) s->system_ = nullptr;
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) return;
    std::vector<AudioSource*> looping;
    for (AudioSource* s : sources_) {
        if (s->loop && s->main_ != 0 && backend_->IsPlaying(s->main_)) looping.push_back(s);
        s->StopVoices();
    }
    backend_ = std::move(backend);
    backend_->SetPaused(paused_);
    for (AudioSource* s : looping) s->Play();
}

void AudioSystem::SetPaused(bool paused) {
    paused_ = paused;
    backend_->SetPaused(paused);
}

void AudioSystem::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSystem::Register(AudioSource& source) {
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end())
        sources_.push_back(&source);
    source.system_ = this;
}

void AudioSystem::Unregister(AudioSource& source) {
    std::erase(sources_, &source);
    source.system_ = nullptr;
}

void AudioSystem::OnFrame() {
    for (AudioSource* s : sources_) s->Sync();
    backend_->Update(engine_.Time().unscaledDeltaTime);
}

}  // namespace engine
