#pragma once
// Small furnishings of the shop, each built in place by a Kit: keys, padlocks, potted plants,
// pendant lamps, a wall clock, picture frames and gears.

#include <memory>

#include "content/kit/Kit.h"
#include "engine/math/Color.h"
#include "engine/render/Mesh.h"

namespace content::props {

// A key lying in the XY plane, its bow at the origin and its blade along -y, `length` long.
std::shared_ptr<const engine::Mesh> KeyMesh(float length);
// The shop sign's big key: bow at the left, blade to the right, in the XY plane.
std::shared_ptr<const engine::Mesh> SignKeyMesh(float length);

// A key hanging from a peg at the piece's position.
Piece HangingKey(Kit& kit, std::string name, engine::Color color, float length);
// A padlock standing on its base.
void Padlock(Kit& kit, std::string name, engine::Vec3 at, engine::Color body, float size);
// A pot with a round bush, standing on its base.
void Plant(Kit& kit, std::string name, engine::Vec3 at, float size,
           engine::Color leaves = engine::Color::Rgb8(0x6E, 0x9E, 0x4E));
// A lamp hanging from the ceiling on a cord, its glowing bulb `drop` below the ceiling.
void PendantLamp(Kit& kit, std::string name, engine::Vec3 ceiling, float drop, engine::Color shade);
// A round clock facing -z.
void WallClock(Kit& kit, std::string name, engine::Vec3 at, float radius, engine::Color rim);
// A framed picture facing -z: the frame, a coloured canvas and a simple landscape on it.
void Picture(Kit& kit, std::string name, engine::Vec3 at, engine::Vec2 size, engine::Color frame,
             engine::Color sky, engine::Color hills);
// A gear in the XY plane facing -z; with `spin` degrees per frame it turns (RotationController).
Piece Gear(Kit& kit, std::string name, engine::Vec3 at, float radius, engine::Color color,
           float spin);

}  // namespace content::props
