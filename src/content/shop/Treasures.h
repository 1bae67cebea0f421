#pragma once
// The treasures and the key chain. Each of the sixteen treasure items (AppData::kTreasure) is one
// low-poly model, standing on its pivot and facing the camera (-z), about one unit tall or wide,
// made in two templates: the treasure of the reveal ("Treasures/Cat": a TreasureController, a
// falling body with its collider and gravity) and the charm of a key chain ("KeyChainHeads/Cat":
// a KeyChainHeadController, the same body hanging from a hook ring on a hinge). The key chain
// ("KeyChains/KeyChain") is a split ring through the key's handle and four links.
//
//   content::RegisterTreasureTemplates(engine);
//   content::HangKeyChain(key, AppData::kTreasure::Cat);

#include <string>

#include "engine/core/Engine.h"
#include "progress/AppData.h"

class KeyChainController;
class KeyController;

namespace content {

constexpr const char* kKeyChainPath = "KeyChains/KeyChain";

std::string TreasurePath(AppData::kTreasure treasure);
std::string KeyChainHeadPath(AppData::kTreasure treasure);

void RegisterTreasureTemplates(engine::Engine& engine);

// Hangs a key chain with that treasure as its head from the key's chain handle; nullptr when the
// key has no handle.
KeyChainController* HangKeyChain(KeyController& key, AppData::kTreasure head);

}  // namespace content
