#pragma once
// The low-poly people of the shop, built from primitives: a body of rounded boxes and capsules,
// a sphere head with dot eyes, a hair shell cut from a sphere, and arms that hang from shoulder
// pivots so that clips can swing them. Every character faces +z with its feet at y = 0 and
// stands about 1.7 units tall; the owner and the customers share these proportions.
//
// The body is one mesh with material slots (Slot), so a customer can be dressed by swapping the
// slot materials and the owner's beard is a swap of the whole mesh.

#include <memory>

#include "engine/math/Vec.h"
#include "engine/render/Mesh.h"

namespace content::character {

// The body mesh's material slots. Skin, Wear, Pants and Hair are the customer's dressing slots
// and the owner's top (1) and hair colour (3) slots; the others keep their template colours.
enum Slot : int { kSkin = 0, kWear = 1, kPants = 2, kHair = 3, kEyes = 4, kShoes = 5, kCheeks = 6 };
constexpr int kSlotCount = 7;

// Proportions of one body.
struct Build {
    float torsoWidth = 0.44f;
    float torsoDepth = 0.28f;
    float torsoBottom = 0.78f;
    float shoulderY = 1.26f;
    float headRadius = 0.19f;
    float legRadius = 0.085f;
    float hipOffset = 0.10f;  // x of each leg
    bool skirt = false;

    float HeadY() const { return shoulderY + 0.07f + headRadius; }
    float Height() const { return HeadY() + headRadius; }
};

Build Regular();
Build Slim();
Build Round();
Build Tall();

enum class Hair { None, Crop, SidePart, Bob, Long, Bald, Curly, Spiky };
// In catalogue order of the owner's beard skins: None is beard 1.
enum class Beard {
    None,
    Moustache,
    Goatee,
    Stubble,
    Full,
    Long,
    Handlebar,
    MuttonChops,
    ChinStrap,
    Wizard
};
constexpr int kBeardCount = 10;

struct Face {
    Hair hair = Hair::Crop;
    Beard beard = Beard::None;
    bool cheeks = false;
    bool glasses = false;  // in the eyes slot
};

// Body, legs, head, face and hair in one mesh with kSlotCount slots.
std::shared_ptr<engine::Mesh> BodyMesh(const Build& build, const Face& face);
// An arm hanging down from its shoulder pivot (the origin). With `sleeveSlot`, sub-mesh 0 is the
// arm (a sleeve) and sub-mesh 1 the hand; without, arm and hand are one skin sub-mesh.
std::shared_ptr<engine::Mesh> ArmMesh(const Build& build, bool sleeveSlot);
// Where the arm's pivot sits in the character's space; `left` is the character's -x side.
engine::Vec3 ShoulderPivot(const Build& build, bool left);
constexpr float kArmLength = 0.56f;

// A ponytail, a separate hair piece for clips to sway, hanging from its pivot at the back of
// the head.
std::shared_ptr<engine::Mesh> PonytailMesh();
engine::Vec3 PonytailPivot(const Build& build);

}  // namespace content::character
