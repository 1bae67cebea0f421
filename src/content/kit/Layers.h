#pragma once
// The scene layers the game names, with the one place their indices are chosen. Every scene
// calls DefineLayers before it builds anything; the object templates put their objects on these
// indices directly.

#include "engine/core/Engine.h"

namespace content {

// The key's cuts: the only layer the pins' downward rays see.
constexpr int kSideKeyLayer = 8;
// The visual copy of the key while it is being made.
constexpr int kVisualizeKeyLayer = 9;
// Screen effects.
constexpr int kEffectLayer = 10;

void DefineLayers(engine::Engine& engine);

}  // namespace content
