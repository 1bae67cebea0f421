#pragma once
// Hats built around a head: every mesh is placed with the head's centre at the origin and fits a
// head of the given radius (the character kit's is 0.19). Sub-mesh 0 is the hat's cloth, 1 its
// trim (brim, band, pompom, jewels).

#include <memory>

#include "engine/render/Mesh.h"

namespace content::hats {

enum class Hat {
    FlatCap,
    Baseball,
    Beanie,
    Bucket,
    TopHat,
    Cowboy,
    Bowler,
    Bandana,
    Crown,
    Wizard,
    Beret,
    SunHat,
};

std::shared_ptr<engine::Mesh> HatMesh(Hat hat, float headRadius);

}  // namespace content::hats
