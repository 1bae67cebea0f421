#pragma once
// The publisher's house ads for the title screen: three short looping clips of the publisher's
// other games, drawn here frame by frame (on first use), with their titles and store links.

#include <memory>
#include <string>
#include <vector>

#include "ads/RookHouseAdController.h"
#include "engine/video/VideoClip.h"

namespace content {

// Fills the controller's three lists, position by position.
void FillHouseAds(RookHouseAdController& controller);

// The clips, made once per process; each sheet is painted when a player first prepares it.
const std::vector<std::shared_ptr<const engine::VideoClip>>& HouseAdClips();

}  // namespace content
