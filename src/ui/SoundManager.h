#pragma once
// The game's sound manager: background music and the effects of kSoundEffect. Buttons call
// PlaySeClick() in every handler; it is the one hook where a click sound would go, and it plays
// nothing.

#include <cstdint>

#include "ui/AbstractSoundManager.h"

enum class kSoundEffect : int32_t { Shot = 0, Hit = 1, Sousai = 2 };

class SoundManager : public PaxLib::AbstractSoundManager<SoundManager> {
public:
    static void PlaySeClick() {}
    static void PlaySe(kSoundEffect se) { Instance()._PlaySe(static_cast<int>(se)); }
    static void PlauSeHit() { Instance()._PlaySe(static_cast<int>(kSoundEffect::Hit)); }
};
