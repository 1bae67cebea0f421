#pragma once
// The sound manager's base: one music source and one effect source with a table of effect
// clips, reached through static operations that run on the single instance (created on first
// use, kept across scene loads). Every operation honours the stored "sound" flag, read at each
// call, so the toggle takes effect at the next sound. Missing sources and clips are tolerated
// silently.

#include <algorithm>
#include <memory>
#include <vector>

#include "base/Singleton.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "progress/paxlib/UserDataHelper.h"

namespace PaxLib {

template <class T>
class AbstractSoundManager : public Singleton<T> {
public:
    engine::Handle<engine::AudioSource> _mBgmSource;
    engine::Handle<engine::AudioSource> _mSeSource;
    std::vector<std::shared_ptr<const engine::AudioClip>> _mClipSoundEffects;

    // Stops the music while sound is off; otherwise starts it unless it is playing already.
    static void PlayBgm() { Singleton<T>::Instance().PlayBgmOnInstance(); }
    static void StopBgm() {
        if (auto* source = Singleton<T>::Instance()._mBgmSource.Get()) source->Stop();
    }
    // The music's playback speed (1 = normal).
    static void SetBgmSpeed(float speed) {
        if (auto* source = Singleton<T>::Instance()._mBgmSource.Get()) source->pitch = speed;
    }
    static void AddBgmSpeed(float addSpeed, float maxSpeed) {
        if (auto* source = Singleton<T>::Instance()._mBgmSource.Get())
            source->pitch = std::min(maxSpeed, source->pitch + addSpeed);
    }

    void VisitHandles(engine::HandleVisitor& v) override { v(_mBgmSource, _mSeSource); }

protected:
    // Plays effect `index` once over whatever plays, while sound is on.
    void _PlaySe(int index) {
        if (!UserDataHelper::Sound()) return;
        if (index < 0 || static_cast<size_t>(index) >= _mClipSoundEffects.size()) return;
        auto* source = _mSeSource.Get();
        const auto& clip = _mClipSoundEffects[static_cast<size_t>(index)];
        if (source != nullptr && clip) source->PlayOneShot(clip);
    }

private:
    void PlayBgmOnInstance() {
        engine::AudioSource* source = _mBgmSource.Get();
        if (source == nullptr) return;
        if (!UserDataHelper::Sound()) {
            source->Stop();
            return;
        }
        if (!source->IsPlaying()) source->Play();
    }
};

}  // namespace PaxLib
