#pragma once
// Where things stand in the shop, in world units with the floor at y = 0: a room 6.8 wide whose
// back wall is at +z, the counter across the middle, the owner behind it and the customers'
// spot in front of it. Customers walk in along +z from behind the camera and leave along +x
// through the doorway in the right wall, so the spot faces +z and nothing stands in the aisle
// between the counter and the doorway.

#include "engine/math/Geometry.h"
#include "engine/math/Vec.h"

namespace content::shop_layout {

using engine::Vec3;

// --- The room ----------------------------------------------------------------------------------
constexpr float kHalfWidth = 3.4f;  // side walls at x = -3.4 and +3.4 (inner faces)
constexpr float kBackZ = 3.4f;      // inner face of the back wall
constexpr float kFrontZ = -3.6f;    // the floor's near edge, behind the camera
// High enough that a tall phone's title view sees wall, not the dark above it.
constexpr float kWallHeight = 5.8f;
// The picture rail round the walls; hanging lamps end well below it.
constexpr float kRailHeight = 3.3f;
constexpr float kWallThickness = 0.12f;
// The doorway in the right wall, along z, and its height.
constexpr float kDoorwayNear = -0.7f;
constexpr float kDoorwayFar = 1.4f;
constexpr float kDoorwayHeight = 2.45f;

// --- The counter -------------------------------------------------------------------------------
constexpr float kCounterTop = 1.0f;
constexpr float kCounterNearZ = 0.62f;
constexpr float kCounterFarZ = 1.32f;
constexpr float kCounterLeft = -2.45f;
constexpr float kCounterRight = 2.5f;

// --- People and the box ------------------------------------------------------------------------
constexpr Vec3 kCustomerSpot{-0.42f, 0, 0.08f};
constexpr Vec3 kBoxSpot{0.3f, kCounterTop, 0.92f};
constexpr Vec3 kOwnerSpot{0.0f, 0, 1.8f};
constexpr float kOwnerYaw = 180;

// --- The side view -----------------------------------------------------------------------------
// Far below the shop floor, which hides it from the main camera. Its lock and key anchors are
// laid out as the lock templates expect (SideView.h).
constexpr Vec3 kSideViewOrigin{0, -40, 0};
// The side viewport: a band across the lower part of the portrait screen, with room below it for
// the break button, so that nothing of the HUD lies on the lock, and room beside it for the
// frame of the inset.
constexpr engine::Rect kSideViewport{0.045f, 0.135f, 0.91f, 0.30f};
// The viewport on a screen of w x h pixels: kSideViewport on a 9:16 screen or a wider stage; on
// a taller screen the same shape in pixels, so a smaller share of the height. A band of
// `bottomBand` pixels kept along the bottom (the banner's) raises it by as much.
constexpr engine::Rect SideViewportFor(int w, int h, float bottomBand = 0) {
    engine::Rect r = kSideViewport;
    if (w > 0 && h > 0 && static_cast<float>(w) * 16 < static_cast<float>(h) * 9)
        r.height =
            kSideViewport.height * (16.0f * static_cast<float>(w)) / (9.0f * static_cast<float>(h));
    if (h > 0 && bottomBand > 0) r.y += bottomBand / static_cast<float>(h);
    return r;
}
// What the side camera frames, relative to the lock's anchor: from the bow of a fully drawn
// ten-part key on the left to the deep end of the lock on the right.
constexpr float kSideViewLeft = -3.3f;
constexpr float kSideViewRight = 1.4f;
constexpr float kSideViewCentreY = 0.2f;
constexpr float kSideViewHalfHeight = 0.8f;

// --- The main camera's places (CameraPositionController entries, kCameraPostion order) ---------
// Play: close on the counter, the owner and the box in the upper part of the screen, the lower
// part left to the side view. Title: a wider look from the street, down onto the floor, that
// takes in the sign, the pegboard, both shelves, the owner and the counter.
constexpr Vec3 kPlayCameraPosition{0.15f, 2.9f, -5.0f};
constexpr Vec3 kPlayCameraEuler{18.5f, 0, 0};
constexpr Vec3 kTitleCameraPosition{0.2f, 4.3f, -7.6f};
constexpr Vec3 kTitleCameraEuler{21, 0, 0};
constexpr float kMainFieldOfView = 44;

}  // namespace content::shop_layout
