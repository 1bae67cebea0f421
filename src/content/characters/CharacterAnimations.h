#pragma once
// The animator controllers of the shop's people, shared by every copy.
//
// Customer ("Walk", "Take"): Idle breathes; Walk bobs and swings the arms (a 0.5 s loop); Take
// turns towards the counter and reaches out, letting go of the box at kTakeReleaseSeconds with
// WillTake_FrameEvent, and goes back to Idle.
//
// Owner ("Idle", "Unlocking", "Unlocked"): Idle breathes; Unlocking leans over the counter and
// takes the box in hand (DidUnlocking_FrameEvent at kUnlockingInHandSeconds), then keeps working
// on it; Unlocked throws both arms up and hops, then goes back to Idle.
//
// The clips move the nodes "Model", "Model/ArmL", "Model/ArmR" and "Model/Ponytail" of the
// object that plays them.

#include <memory>

#include "engine/anim/AnimatorController.h"

namespace content {

constexpr float kTakeSeconds = 0.7f;
constexpr float kTakeReleaseSeconds = 0.35f;
constexpr float kUnlockingSeconds = 0.6f;
constexpr float kUnlockingInHandSeconds = 0.5f;
constexpr float kUnlockedSeconds = 1.0f;

std::shared_ptr<const engine::AnimatorController> CustomerAnimator();
std::shared_ptr<const engine::AnimatorController> OwnerAnimator();

}  // namespace content
