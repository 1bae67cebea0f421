#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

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
    voices_.clear();
    mixGain_ = 1;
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
    // Voices that ended (or that no source holds any more) leave the sum.
    voices_.EraseIf([this](const auto& v) { return !backend_->IsPlaying(v.first); });
    Rebalance();
    backend_->Update(engine_.Time().unscaledDeltaTime);
}

float AudioSystem::Peak(const std::shared_ptr<const AudioClip>& clip) {
    if (!clip) return 0;
    auto it = peaks_.find(clip.get());
    if (it != peaks_.end() && it->second.clip.lock() == clip) return it->second.peak;
    int largest = 0;
    for (int16_t s : clip->samples) largest = std::max(largest, std::abs(static_cast<int>(s)));
    const float peak = std::min(1.0f, static_cast<float>(largest) / 32767.0f);
    std::erase_if(peaks_, [](const auto& e) { return e.second.clip.expired(); });
    peaks_[clip.get()] = PeakEntry{clip, peak};
    return peak;
}

VoiceId AudioSystem::StartVoice(const std::shared_ptr<const AudioClip>& clip,
                                const VoiceParams& params) {
    if (!clip) return 0;
    const double now = engine_.Time().realtimeSinceStartup;
    std::erase_if(recent_, [now](const RecentStart& r) {
        return r.clip.expired() || now - r.firstAt >= kSameClipWindow - 1e-9;
    });
    float startGain = 1;
    auto recent = std::find_if(recent_.begin(), recent_.end(),
                               [&clip](const RecentStart& r) { return r.clip.lock() == clip; });
    if (recent == recent_.end()) {
        recent_.push_back({clip, now, 1});
    } else {
        if (recent->starts >= kStartsPerWindow) return 0;
        startGain = std::pow(kRepeatGain, static_cast<float>(recent->starts));
        ++recent->starts;
    }
    const Voice voice{params, startGain, Peak(clip)};
    // The others are lowered first, and the voice starts at its share, so that not even its
    // first samples go over the ceiling.
    Rebalance(voice.Loudness());
    VoiceParams start = params;
    start.volume = std::max(params.volume, 0.0f) * startGain * mixGain_;
    const VoiceId id = backend_->Play(clip, start);
    if (id != 0) voices_[id] = voice;
    return id;
}

void AudioSystem::SetVoiceParams(VoiceId voice, const VoiceParams& params) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) {
        backend_->SetParams(voice, params);
        return;
    }
    // Given to the backend, with the common factor, at the end of the frame's sync.
    it->second.asked = params;
}

void AudioSystem::StopVoice(VoiceId voice) {
    backend_->Stop(voice);
    voices_.erase(voice);
}

void AudioSystem::Rebalance(float extraLoudness) {
    float sum = extraLoudness;
    for (const auto& [id, v] : voices_) sum += v.Loudness();
    mixGain_ = sum > kCeiling ? kCeiling / sum : 1.0f;
    for (const auto& [id, v] : voices_) {
        VoiceParams p = v.asked;
        p.volume = std::max(v.asked.volume, 0.0f) * v.startGain * mixGain_;
        backend_->SetParams(id, p);
    }
}

}  // namespace engine
