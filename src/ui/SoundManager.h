#pragma once
// The game's sound manager: background music and the effects of kSoundEffect. Buttons call
// PlaySeClick() in every handler, which plays the click.

#include <cstdint>

#include "ui/AbstractSoundManager.h"

// Effect numbers, indexes into the manager's clip table. Shot: the cylinder turning as a lock
// opens; Hit: a pin reaching its shear line; Sousai: the stage cleared; then the button click,
// the coins paid and the box door swinging open.
enum class kSoundEffect : int32_t { Shot = 0, Hit = 1, Sousai = 2, Click = 3, Coins = 4, Door = 5 };

class SoundManager : public PaxLib::AbstractSoundManager<SoundManager> {
public:
    static void PlaySeClick() { Instance()._PlaySe(static_cast<int>(kSoundEffect::Click)); }
    static void PlaySe(kSoundEffect se) { Instance()._PlaySe(static_cast<int>(se)); }
    static void PlauSeHit() { Instance()._PlaySe(static_cast<int>(kSoundEffect::Hit)); }
};
