#pragma once
// The layout of the side view, the cut-away of key and lock that the side camera shows, shared
// by the key, pin and lock templates and by the scenes that place them.
//
// The lock is turned half a turn about y, so its local +x (where the pins count from) points
// along world -x and the key enters it from its +x side; its cut face looks along its local +z,
// which is world -z, towards a side camera that looks along world +z. The key anchor is not
// turned: the key slides along world x, deeper into the lock as the finger moves right. Heights
// below are in the lock's frame.

#include "engine/core/Engine.h"
#include "engine/math/Vec.h"

namespace content::side_view {

// The shear line: the top of the brass plug, where every correct pin's line ends.
constexpr float kShearLineY = 0.30f;
// The key's origin, the bottom of its blade, relative to the lock's origin.
constexpr engine::Vec3 kKeyAnchorOffset{-0.70f, -0.16f, 0.0f};
constexpr engine::Vec3 kLockAnchorEuler{0.0f, 180.0f, 0.0f};

// Key profile, in the key's frame: the blade from its origin up to kBladeTop, and the cut of each
// part, a tooth kToothHeight tall at depth 0 that the cut depth (0.05, 0.10 or 0.15) raises.
constexpr float kBladeTop = 0.15f;
constexpr float kBladeThickness = 0.05f;
constexpr float kToothHeight = 0.17f;
constexpr float kToothTopWidth = 0.06f;
// The tip of the key, beyond the last part.
constexpr float kTipWidth = 0.10f;

// The lock and key anchors of one side view.
struct Anchors {
    engine::SceneObject* lock = nullptr;
    engine::SceneObject* key = nullptr;
};

// "LockPosition" and "KeyPosition" below `parent`, the lock's origin at `lockPosition` (in the
// parent's frame).
Anchors AddAnchors(engine::Engine& engine, engine::SceneObject* parent, engine::Vec3 lockPosition);

// The workbench the side camera looks down on, behind lock and key: wide wooden planks with
// their seams and grain, and a green bench mat under the key's travel with a ruler along its
// lower edge, ticked at the pin spacing. One unlit mesh coloured per vertex, so one draw. It
// reaches far beyond what any framing of the side view shows. `lockPosition` as for AddAnchors.
engine::SceneObject& AddWorkbench(engine::Engine& engine, engine::SceneObject& parent,
                                  engine::Vec3 lockPosition);
// How far behind the lock's origin (towards +z, away from the side camera) the bench lies.
constexpr float kWorkbenchDepth = 1.5f;

}  // namespace content::side_view
