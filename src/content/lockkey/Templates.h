#pragma once
// The authored object templates of the lock and key mechanics, registered with the engine by
// resource path: keys and their parts, locks and their pins, and the customers' boxes.

#include <array>

#include "engine/core/Engine.h"

class KeyCreator;
class LockCreator;
class BoxCreator;

namespace content {

// Keys and the part each is built from.
constexpr std::array<const char*, 2> kKeyTemplatePaths{"Keys/key1", "Keys/key2"};
constexpr const char* kKeyPartPath = "Keys/KeyPart";
constexpr const char* kKeyPartRoundPath = "Keys/KeyPartRound";
// Locks with fixed pins and with variable pins, and the pins.
constexpr const char* kFixedLockPath = "Locks/lock_fixed";
constexpr const char* kVariableLockPath = "Locks/lock_variable";
constexpr std::array<const char*, 2> kLockTemplatePaths{kFixedLockPath, kVariableLockPath};
constexpr const char* kFixedPinPath = "Pins/pin_fixed";
constexpr const char* kVariablePinPath = "Pins/pin_variable";
// The animator of the boxes.
constexpr const char* kBoxAnimatorPath = "Boxes/BoxAnimator";

void RegisterKeyTemplates(engine::Engine& engine);
void RegisterLockTemplates(engine::Engine& engine);
void RegisterBoxTemplates(engine::Engine& engine);
// All of the above.
void RegisterLockKeyTemplates(engine::Engine& engine);

// Fill a creator's template list with the templates registered above.
void FillKeyCreator(KeyCreator& creator);
void FillLockCreator(LockCreator& creator);

}  // namespace content
