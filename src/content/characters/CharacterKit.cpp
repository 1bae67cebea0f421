/*
 * Builds the meshes of the low-poly people from primitives, driven by a Build for the proportions
 * and a Face for hair, beard, cheeks and glasses. BodyMesh collects limbs, torso and head in one
 * MeshAssembly, then passes it to AddHair and AddBeard, which add their parts; the slot given with
 * each part decides which material paints it. Arms and ponytail are separate meshes modelled
 * around their own pivots, and ShoulderPivot and PonytailPivot tell the caller where to place
 * them.
 */
#include "content/characters/CharacterKit.h"

#include <cmath>
#include <vector>

#include "content/kit/MeshAssembly.h"
#include "engine/render/MeshBuilder.h"

namespace content::character {

using engine::Vec3;
namespace mb = engine::MeshBuilder;

Build Regular() {
    return {};
}

Build Slim() {
    Build b;
    b.torsoWidth = 0.38f;
    b.torsoDepth = 0.24f;
    b.legRadius = 0.075f;
    b.hipOffset = 0.09f;
    return b;
}

Build Round() {
    Build b;
    b.torsoWidth = 0.56f;
    b.torsoDepth = 0.42f;
    b.torsoBottom = 0.74f;
    b.shoulderY = 1.22f;
    b.legRadius = 0.095f;
    b.hipOffset = 0.12f;
    return b;
}

// Starts from Slim, so a change to Slim's widths or legs changes this build too. HeadY becomes
// 1.34 + 0.07 + 0.18 = 1.59 and the full height 1.77, against 1.71 for Regular.
Build Tall() {
    Build b = Slim();
    b.torsoBottom = 0.84f;
    b.shoulderY = 1.34f;
    b.headRadius = 0.18f;
    return b;
}

namespace {

// Hair and beard shells are parts of a sphere around the head; these choose them by the
// direction of a triangle from the head's centre (unit length, +z is the face).
using Region = bool (*)(Vec3 d);

// The line lies at 0.57 straight ahead (z = 1), 0.05 at the ears (z = 0) and -0.55 straight back.
// Both branches share the 0.05, so the hairline has no step where they meet.
bool CropRegion(Vec3 d) {
    // The hairline rises towards the face and drops at the back of the head.
    const float line = d.z > 0 ? 0.05f + 0.52f * d.z : 0.05f + 0.6f * d.z;
    return d.y > line;
}
// In front the hair stops at 0.42; everywhere else it reaches down to -0.62. The front case has to
// return first, or the lower limit would draw hair across the face.
bool BobRegion(Vec3 d) {
    if (d.z > 0.45f && std::fabs(d.x) < 0.75f) return d.y > 0.42f;  // the fringe over the face
    return d.y > -0.62f;
}
// A band around the sides and back: the upper limit leaves the crown bare, and the limit on z
// keeps the band off the face.
bool BaldRegion(Vec3 d) {
    return d.y < 0.18f && d.y > -0.38f && d.z < 0.3f;
}
bool StubbleRegion(Vec3 d) {
    return d.y < -0.22f && d.z > -0.05f;
}
bool FullBeardRegion(Vec3 d) {
    if (d.z > 0.75f && d.y > -0.5f) return false;  // the mouth stays free
    // Takes the lower half from a little behind the ears forwards, less a window under the nose.
    return d.y < 0.02f && d.z > -0.3f && !(d.y > -0.2f && d.z > 0.55f && std::fabs(d.x) < 0.6f);
}
bool MuttonRegion(Vec3 d) {
    return std::fabs(d.x) > 0.6f && d.y < 0.2f && d.y > -0.8f && d.z > -0.35f;
}
bool ChinStrapRegion(Vec3 d) {
    return d.y < -0.6f && d.z > -0.25f;
}

// The centroid of a flat triangle lies slightly inside the sphere, so it is brought to unit length
// before it meets the region limits, which are written for unit directions.
Vec3 Direction(Vec3 centroid) {
    return centroid.Normalized();
}

// Adds the part of a sphere of radius r at `centre` that `region` chooses.
void Shell(MeshAssembly& a, int slot, Vec3 centre, float r, Region region, Vec3 scale = {1, 1, 1},
           int segments = 20) {
    // Built at radius 1 and scaled afterwards, so the same region limits serve every head and
    // shell size.
    const auto unit = mb::Sphere(1.0f, segments, segments * 2 / 3 + 1);
    a.Add(*unit, slot, centre, {}, scale * r, [region](Vec3 c) { return region(Direction(c)); });
}

// `side` flips both the x offset and the tilt, which keeps the halves mirror images for any
// tipAngle. Only z follows the head radius; x and y are fixed distances.
void Moustache(MeshAssembly& a, const Build& b, float tipAngle) {
    const float hy = b.HeadY(), r = b.headRadius;
    for (int side : {-1, 1}) {
        a.Add(mb::Capsule(0.022f, 0.1f, 8, 2, mb::Axis::X), kHair,
              {side * 0.045f, hy - 0.058f, r * 0.93f}, {0, 0, side * -tipAngle});
    }
}

void AddBeard(MeshAssembly& a, const Build& b, Beard beard) {
    const Vec3 head{0, b.HeadY(), 0};
    const float r = b.headRadius;
    switch (beard) {
        case Beard::None:
            break;
        case Beard::Moustache:
            Moustache(a, b, 12);
            break;
        case Beard::Goatee:
            Moustache(a, b, 12);
            a.Add(mb::Sphere(0.055f, 8, 6), kHair, head + Vec3{0, -r * 0.9f, r * 0.7f}, {},
                  {1, 1.35f, 0.8f});
            break;
        case Beard::Stubble:
            // Shell radii stay above r so that the hair lies outside the skin and does not flicker
            // against it. With r = 0.19 this one stands about 0.005 out, a full beard about 0.017.
            Shell(a, kHair, head, r * 1.025f, StubbleRegion);
            break;
        case Beard::Full:
            Shell(a, kHair, head + Vec3{0, -0.01f, 0.005f}, r * 1.09f, FullBeardRegion);
            Moustache(a, b, 8);
            break;
        case Beard::Long:
            Shell(a, kHair, head + Vec3{0, -0.01f, 0.005f}, r * 1.09f, FullBeardRegion);
            // The cone is turned almost upside down, so its tip points down the chest. For r =
            // 0.19 its centre is 0.29 below the head's centre and it is 0.3 long, so the wide end
            // starts inside the beard shell and leaves no gap.
            a.Add(mb::Cone(0.13f, 0.3f, 10), kHair, head + Vec3{0, -r - 0.1f, r * 0.55f},
                  {180 - 15, 0, 0});
            Moustache(a, b, 8);
            break;
        case Beard::Handlebar:
            Moustache(a, b, 28);
            for (int side : {-1, 1})
                a.Add(mb::Sphere(0.022f, 6, 4), kHair,
                      head + Vec3{side * 0.1f, -0.035f, r * 0.88f});
            break;
        case Beard::MuttonChops:
            Shell(a, kHair, head, r * 1.05f, MuttonRegion);
            Moustache(a, b, 10);
            break;
        case Beard::ChinStrap:
            Shell(a, kHair, head, r * 1.04f, ChinStrapRegion);
            break;
        case Beard::Wizard:
            Shell(a, kHair, head + Vec3{0, -0.01f, 0.005f}, r * 1.1f, FullBeardRegion);
            a.Add(mb::Cone(0.17f, 0.62f, 10), kHair, head + Vec3{0, -r - 0.25f, r * 0.5f},
                  {180 - 12, 0, 0});
            Moustache(a, b, 20);
            break;
    }
}

void AddHair(MeshAssembly& a, const Build& b, Hair hair) {
    const Vec3 head{0, b.HeadY(), 0};
    const float r = b.headRadius;
    // Slightly up and back, which makes the hair thicker on the crown and at the back than over
    // the forehead.
    const Vec3 shell = head + Vec3{0, 0.012f, -0.012f};
    switch (hair) {
        case Hair::None:
            break;
        case Hair::Crop:
            Shell(a, kHair, shell, r * 1.05f, CropRegion);
            break;
        case Hair::SidePart:
            Shell(a, kHair, shell, r * 1.05f, CropRegion);
            a.Add(mb::Sphere(0.09f, 8, 6), kHair, head + Vec3{-0.06f, r * 0.78f, r * 0.55f}, {},
                  {1.4f, 0.7f, 1.0f});
            break;
        case Hair::Bob:
            Shell(a, kHair, shell, r * 1.1f, BobRegion, {1.04f, 1, 1.02f});
            break;
        case Hair::Long:
            Shell(a, kHair, shell, r * 1.1f, BobRegion, {1.04f, 1, 1.02f});
            a.Add(mb::RoundedBox({r * 2.0f, 0.5f, 0.12f}, 0.05f, 2), kHair,
                  head + Vec3{0, -0.27f, -r * 0.72f});
            break;
        case Hair::Bald:
            Shell(a, kHair, head + Vec3{0, 0, -0.008f}, r * 1.05f, BaldRegion);
            break;
        case Hair::Curly: {
            // Curls on a golden-angle spiral over the part of the head that hair covers.
            constexpr int kCurls = 70;
            for (int i = 0; i < kCurls; ++i) {
                // Equal steps in y cut a sphere into bands of equal area, so the curls spread
                // evenly: i = 0 gives 0.986 and i = 69 gives -0.986.
                const float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / kCurls;
                const float ring = std::sqrt(std::fmax(0.0f, 1 - y * y));
                const float phi = static_cast<float>(i) * 2.39996f;
                const Vec3 d{ring * std::cos(phi), y, ring * std::sin(phi)};
                // Curls end at the same hairline as cropped hair, which keeps them off the face.
                if (!CropRegion(d)) continue;
                a.Add(mb::Sphere(0.055f, 6, 4), kHair, head + d * (r * 1.02f));
            }
            break;
        }
        case Hair::Spiky:
            Shell(a, kHair, shell, r * 1.05f, CropRegion);
            for (int i = 0; i < 7; ++i) {
                const float t = static_cast<float>(i) / 6.0f;  // front to back
                // Seven rows run from -40 to 40 degrees: i = 0 gives d = (0, 0.77, 0.64), towards
                // the face, and i = 3 points straight up.
                const float tilt = -40 + 80 * t;
                const Vec3 d{0, std::cos(tilt * engine::kDeg2Rad),
                             -std::sin(tilt * engine::kDeg2Rad)};
                for (int side : {-1, 0, 1}) {
                    a.Add(mb::Cone(0.05f, 0.12f, 6), kHair,
                          head + Vec3{side * 0.08f, 0, 0} + d * (r * 0.98f),
                          {-tilt, 0, side * -22.0f});
                }
            }
            break;
    }
}

}  // namespace

std::shared_ptr<engine::Mesh> BodyMesh(const Build& b, const Face& face) {
    MeshAssembly a;
    const float hy = b.HeadY(), r = b.headRadius;
    const float torsoH = b.shoulderY - b.torsoBottom;

    // Legs, hips and shoes.
    const float legTop = b.torsoBottom + 0.06f;
    // For the regular build legTop is 0.84 and legH 0.79. The top of the leg ends inside the hip
    // box (0.70 to 0.90), which hides the joint.
    const float legH = legTop - 0.05f;
    for (int side : {-1, 1}) {
        const float x = side * b.hipOffset;
        // The skirt is painted by the pants slot, so legs under it take the skin slot to look
        // bare.
        a.Add(mb::Capsule(b.legRadius, legH, 10, 3), b.skirt ? kSkin : kPants,
              {x, 0.05f + legH / 2, 0});
        a.Add(mb::RoundedBox({0.14f, 0.09f, 0.26f}, 0.04f, 2), kShoes, {x, 0.045f, 0.04f});
    }
    a.Add(mb::RoundedBox({b.torsoWidth * 0.9f, 0.2f, b.torsoDepth * 0.92f}, 0.07f, 2), kPants,
          {0, b.torsoBottom + 0.02f, 0});
    if (b.skirt) {
        // A flared skirt: the lower part of a cone, its tip hidden in the body.
        const float h = 1.2f;
        // The centre lies 0.14 below torsoBottom and half of h is 0.6, so the hem is 0.74 below
        // torsoBottom: at 0.04 for the regular build, and just at the floor for Round.
        a.Add(mb::Cone(b.torsoWidth * 0.95f, h, 14), kPants,
              {0, b.torsoBottom + 0.1f - h * 0.2f, 0}, {}, {1, 1, 0.85f},
              [h](Vec3 c) { return c.y < -h * 0.05f; });
    }

    // Torso, short sleeves and neck.
    a.Add(mb::RoundedBox({b.torsoWidth, torsoH + 0.04f, b.torsoDepth}, 0.1f, 2), kWear,
          {0, b.torsoBottom + torsoH / 2 + 0.02f, 0});
    for (bool left : {true, false})
        a.Add(mb::Sphere(0.085f, 8, 6), kWear, ShoulderPivot(b, left) + Vec3{0, -0.03f, 0});
    // Reaches from shoulderY - 0.02 to shoulderY + 0.10, into the torso below and the head above,
    // which starts at shoulderY + 0.07.
    a.Add(mb::Cylinder(0.062f, 0.12f, 10), kSkin, {0, b.shoulderY + 0.04f, 0});

    // Head and face.
    a.Add(mb::Sphere(r, 16, 12), kSkin, {0, hy, 0});
    for (int side : {-1, 1}) {
        a.Add(mb::Sphere(0.045f, 8, 6), kSkin, {side * r * 0.97f, hy - 0.01f, 0}, {},
              {0.55f, 1, 0.9f});
        // As with the other features, only the depth scales with r, so a head much larger than
        // 0.19 would swallow the eyes.
        a.Add(mb::Sphere(0.024f, 8, 6), kEyes, {side * 0.068f, hy + 0.02f, r * 0.91f}, {},
              {1, 1.3f, 0.6f});
        if (face.cheeks)
            a.Add(mb::Sphere(0.03f, 8, 6), kCheeks, {side * 0.105f, hy - 0.045f, r * 0.84f}, {},
                  {1.2f, 0.7f, 0.5f});
    }
    a.Add(mb::Sphere(0.032f, 8, 6), kSkin, {0, hy - 0.025f, r * 0.97f});
    a.Add(mb::Capsule(0.011f, 0.07f, 6, 2, mb::Axis::X), kEyes, {0, hy - 0.088f, r * 0.9f});
    if (face.glasses) {
        for (int side : {-1, 1})
            a.Add(mb::Torus(0.045f, 0.008f, 14, 4, mb::Axis::Z), kEyes,
                  {side * 0.07f, hy + 0.02f, r * 0.98f});
        a.Add(mb::Box({0.05f, 0.012f, 0.012f}), kEyes, {0, hy + 0.03f, r * 1.0f});
    }

    AddHair(a, b, face.hair);
    AddBeard(a, b, face.beard);
    // The fixed count keeps all the slots even when no part uses one, such as kCheeks without
    // cheeks, so a material list always lines up.
    return a.Build("Body", true, kSlotCount);
}

// Regular gives x = 0.22 + 0.035 = 0.255 and y = 1.22. BodyMesh hangs the short sleeve from this
// same point, so sleeve and arm move together.
engine::Vec3 ShoulderPivot(const Build& b, bool left) {
    return {(left ? -1.0f : 1.0f) * (b.torsoWidth / 2 + 0.035f), b.shoulderY - 0.04f, 0};
}

std::shared_ptr<engine::Mesh> ArmMesh(const Build& b, bool sleeveSlot) {
    MeshAssembly a;
    const float armR = b.legRadius * 0.72f;
    // The arm hangs below y = 0, so turning its object swings it from the shoulder. The hand's
    // centre, at -0.54, overlaps the arm's lower end.
    a.Add(mb::Capsule(armR, kArmLength - 0.06f, 8, 2), 0, {0, -(kArmLength - 0.06f) / 2, 0});
    a.Add(mb::Sphere(0.07f, 8, 6), sleeveSlot ? 1 : 0, {0, -kArmLength + 0.02f, 0.01f});
    return a.Build("Arm", true, sleeveSlot ? 2 : 1);
}

std::shared_ptr<engine::Mesh> PonytailMesh() {
    MeshAssembly a;
    a.Add(mb::Sphere(0.06f, 8, 6), 0, {0, 0, 0});
    a.Add(mb::Capsule(0.07f, 0.34f, 8, 3), 0, {0, -0.15f, -0.05f}, {-20, 0, 0});
    return a.Build("Ponytail", true);
}

engine::Vec3 PonytailPivot(const Build& b) {
    return {0, b.HeadY() + b.headRadius * 0.25f, -b.headRadius * 1.05f};
}

}  // namespace content::character
