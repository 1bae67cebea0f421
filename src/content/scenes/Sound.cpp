/*
 * Gives the sound manager's owner object two audio sources, one looping for music and one for
 * effects, and fills them with clips read from wav files. Once both sources and the effect list
 * are bound, it asks the manager to start the music. A clip that cannot be found or read is logged
 * and stays null, and setup carries on.
 */
#include "content/scenes/Sound.h"

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/storage/Resources.h"
#include "ui/SoundManager.h"

namespace content {
namespace {

// Music under the effects: the loop is mixed near full scale, the effects are short.
constexpr float kMusicVolume = 0.6f;
constexpr float kEffectVolume = 0.8f;

std::shared_ptr<const engine::AudioClip> Load(const char* name) {
    const auto file = engine::Resources::Find(std::string("Sounds/") + name, {".wav"});
    std::string error;
    std::shared_ptr<const engine::AudioClip> clip =
        file ? engine::AudioClip::LoadWav(*file, &error) : nullptr;
    if (!clip) engine::LogLine() << "sound: " << name << " not loaded " << error;
    return clip;
}

}  // namespace

void AddSound(engine::Engine&) {
    SoundManager& manager = SoundManager::Instance();
    // A bound music source means setup has already run, so a repeated call adds no sources and
    // does not restart the loop.
    if (manager._mBgmSource) return;
    engine::SceneObject& o = manager.Owner();
    auto& music = o.AddComponent<engine::AudioSource>();
    music.clip = Load("music");
    music.loop = true;
    music.volume = kMusicVolume;
    music.playOnAwake = false;
    manager._mBgmSource = &music;
    auto& effects = o.AddComponent<engine::AudioSource>();
    effects.playOnAwake = false;
    effects.volume = kEffectVolume;
    manager._mSeSource = &effects;
    // By effect number (kSoundEffect).
    manager._mClipSoundEffects = {Load("lock_turn"),    Load("pin_click"), Load("success"),
                                  Load("button_click"), Load("coins"),     Load("door_open")};
    SoundManager::PlayBgm();
}

}  // namespace content
