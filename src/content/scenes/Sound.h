#pragma once
// The game's sound: the music loop and the effect clips of resources/Sounds, given to the sound
// manager's two sources. The manager lives for the whole process, so this sets it up once; the
// music starts at once when the stored sound setting is on.

#include "engine/core/Engine.h"

namespace content {

void AddSound(engine::Engine& e);

}  // namespace content
