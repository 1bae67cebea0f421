#pragma once
// The screens of the spending side, as modal templates, and the pictures they load by path:
//
//   "Modals/PresentBoxGauge"  the gauge screen: the gift uncovering itself, the percentage,
//                             NEXT or OPEN
//   "Modals/PresentBox"       nine gift cards in a 3 x 3 grid, the top prize, the three keys,
//                             the video and close buttons, the balance
//   "Modals/Skin"             the skin screen: title, balance, close cross, the scrolling list of
//                             sections, the coin video button; with "UI/SkinSection",
//                             "UI/SkinRow" and "UI/SkinIcon"
//   "Modals/PromotionSkin"    the one-time offer: ribbon, the skin's picture, GET IT, Not now
//
// Sprites: "SkinIcons/lock_2" and "SkinIcons/movie_play" are painted; every other
// "SkinIcons/..." path is a cell of the skin icon atlas (SkinIconStudio).

#include "engine/core/Engine.h"

namespace content {

constexpr const char* kPresentBoxGaugeModalPath = "Modals/PresentBoxGauge";
constexpr const char* kPresentBoxModalPath = "Modals/PresentBox";
constexpr const char* kSkinModalPath = "Modals/Skin";
constexpr const char* kPromotionSkinModalPath = "Modals/PromotionSkin";
constexpr const char* kSkinSectionPath = "UI/SkinSection";
constexpr const char* kSkinRowPath = "UI/SkinRow";
constexpr const char* kSkinIconPath = "UI/SkinIcon";

// Registers the templates above and the sprites of "SkinIcons/".
void RegisterSpendingTemplates(engine::Engine& e);

}  // namespace content
