/*
 * Builds one hat mesh for a head of radius r, from primitives in two material slots, cloth and
 * trim. HatMesh picks the parts by hat type and places nearly everything relative to one rim
 * height; rounded hats get their top from the local crown helper, which works out the cut and
 * leaves the cutting to Dome. Most sizes are multiples of r and so follow the head, while small
 * details such as buttons and band heights are fixed.
 */
#include "content/characters/Hats.h"

#include <cmath>

#include "content/kit/MeshAssembly.h"
#include "engine/render/MeshBuilder.h"

namespace content::hats {

using engine::Vec3;
namespace mb = engine::MeshBuilder;

namespace {

// These indices match the order of the two materials that callers pass, cloth first.
constexpr int kCloth = 0;
constexpr int kTrim = 1;

// The top of a sphere around the head, down to `down` (the cosine of the angle from the crown).
void Dome(MeshAssembly& a, int slot, float r, float down, Vec3 at = {}, Vec3 scale = {1, 1, 1}) {
    // The test looks at points of the sphere before `scale` and `at` apply, so `down` refers to
    // the unscaled sphere.
    a.Add(mb::Sphere(r, 14, 10), slot, at, {}, scale, [r, down](Vec3 c) { return c.y > down * r; });
}

}  // namespace

std::shared_ptr<engine::Mesh> HatMesh(Hat hat, float r) {
    MeshAssembly a;
    // Hats sit on the crown: their lower rim is at kRim head radii above the head's centre, clear
    // of the eyes (at 0.1) and over the hairline (at 0.55 in front).
    constexpr float kRim = 0.45f;
    const float rim = kRim * r;
    // A dome of radius `radius` centred `lift` above the head's centre, cut level with the rim.
    auto crown = [&](int slot, float radius, float lift, Vec3 scale = {1, 1, 1}) {
        // Undoes lift and scale to find the cut in the unscaled sphere. For the flat cap with r =
        // 0.19, rim is 0.0855, lift 0.019 and radius 0.2166, so cut is 0.0665 / 0.1993 = 0.334.
        // Dome keeps c.y above 0.0723, and 0.0723 * 0.92 + 0.019 is the rim height again.
        const float cut = (rim - lift) / (radius * scale.y);
        Dome(a, slot, radius, cut, {0, lift, 0}, scale);
    };
    switch (hat) {
        case Hat::FlatCap:
            crown(kCloth, r * 1.14f, r * 0.1f, {1.03f, 0.92f, 1.1f});
            a.Add(mb::RoundedBox({r * 1.5f, 0.03f, r * 0.8f}, 0.012f, 2), kCloth,
                  {0, rim + 0.01f, r * 1.0f}, {14, 0, 0});
            a.Add(mb::Sphere(0.02f, 6, 4), kTrim, {0, r * 1.06f, 0});
            break;
        case Hat::Baseball:
            crown(kCloth, r * 1.1f, r * 0.05f);
            a.Add(mb::RoundedBox({r * 1.35f, 0.025f, r * 1.0f}, 0.01f, 2), kTrim,
                  {0, rim + 0.005f, r * 1.08f}, {6, 0, 0});
            a.Add(mb::Sphere(0.022f, 6, 4), kTrim, {0, r * 1.15f, 0});
            break;
        case Hat::Beanie:
            crown(kCloth, r * 1.12f, r * 0.12f, {1, 1.08f, 1});
            a.Add(mb::Torus(r * 1.06f, 0.035f, 18, 5), kCloth, {0, rim + 0.02f, 0});
            // The crown ends at 0.12 + 1.12 * 1.08 = 1.33 radii, so a pompom centred at 1.38 sits
            // partly in the wool. A change to the crown's lift or scale has to move it too.
            a.Add(mb::Sphere(0.07f, 8, 6), kTrim, {0, r * 1.38f, 0});
            break;
        case Hat::Bucket:
            crown(kCloth, r * 1.12f, r * 0.1f, {1, 1, 1});
            // The brim's lower edge is at rim - 0.2 r, or 0.25 radii above the head's centre,
            // which still clears the eyes.
            a.Add(mb::Cone(r * 1.75f, r * 0.5f, 16), kCloth, {0, rim + r * 0.05f, 0}, {}, {1, 1, 1},
                  [r](Vec3 c) { return c.y < r * 0.05f; });
            a.Add(mb::Cylinder(r * 1.1f, 0.04f, 16), kTrim, {0, rim + r * 0.12f, 0});
            break;
        case Hat::TopHat:
            // Centred half its height above the rim, so the tube starts exactly at the brim.
            a.Add(mb::Cylinder(r * 1.02f, r * 1.6f, 14), kCloth, {0, rim + r * 0.8f, 0});
            a.Add(mb::Cylinder(r * 1.6f, 0.025f, 16), kCloth, {0, rim, 0});
            // Slightly wider than the tube (1.04 against 1.02 radii), or the band would vanish
            // into it.
            a.Add(mb::Cylinder(r * 1.04f, 0.06f, 14), kTrim, {0, rim + r * 0.15f, 0});
            break;
        case Hat::Cowboy:
            crown(kCloth, r * 1.1f, r * 0.15f, {1.0f, 1.2f, 1.05f});
            // The raised sides reach in to about 0.58 radii, under the flat middle plate's edge at
            // 0.65, so the brim shows no gap.
            for (int side : {-1, 1})
                a.Add(mb::RoundedBox({r * 1.2f, 0.03f, r * 2.6f}, 0.012f, 2), kCloth,
                      {side * r * 1.15f, rim + r * 0.12f, 0}, {0, 0, side * 18.0f});
            a.Add(mb::RoundedBox({r * 1.3f, 0.028f, r * 2.7f}, 0.012f, 2), kCloth, {0, rim, 0});
            a.Add(mb::Cylinder(r * 1.0f, 0.05f, 16), kTrim, {0, rim + r * 0.12f, 0});
            break;
        case Hat::Bowler:
            crown(kCloth, r * 1.1f, r * 0.12f, {1, 1.05f, 1});
            a.Add(mb::Torus(r * 1.12f, 0.03f, 18, 5), kCloth, {0, rim, 0});
            a.Add(mb::Cylinder(r * 1.08f, 0.045f, 16), kTrim, {0, rim + r * 0.1f, 0});
            break;
        case Hat::Bandana:
            // A headband knotted at the back; the hair shows above it.
            a.Add(mb::Torus(r * 1.03f, 0.045f, 20, 5), kCloth, {0, rim + r * 0.02f, 0},
                  {-10, 0, 0});
            for (int side : {-1, 1})
                a.Add(mb::Capsule(0.03f, 0.16f, 6, 2), kTrim,
                      {side * 0.04f, rim - r * 0.1f, -r * 1.08f}, {20, 0, side * 25.0f});
            a.Add(mb::Sphere(0.04f, 6, 4), kTrim, {0, rim + r * 0.05f, -r * 1.05f});
            break;
        case Hat::Crown: {
            a.Add(mb::Cylinder(r * 1.02f, r * 0.5f, 16, false), kCloth, {0, rim + r * 0.25f, 0});
            constexpr int kPoints = 7;
            for (int i = 0; i < kPoints; ++i) {
                // The points are 360 / 7 = 51.4 degrees apart. At i = 0 sine is 0 and cosine 1, so
                // one point stands over the face, above the front jewel.
                const float angle = static_cast<float>(i) * 2 * engine::kPi / kPoints;
                const Vec3 top{std::sin(angle) * r * 1.02f, rim + r * 0.6f,
                               std::cos(angle) * r * 1.02f};
                // Each cone runs from rim + 0.35 r to rim + 0.85 r and so is rooted in the band,
                // which ends at rim + 0.5 r. The ball sits at the tip, at rim + 0.88 r.
                a.Add(mb::Cone(0.045f, r * 0.5f, 6), kCloth, top);
                a.Add(mb::Sphere(0.025f, 6, 4), kTrim, top + Vec3{0, r * 0.28f, 0});
            }
            a.Add(mb::Sphere(0.04f, 8, 6), kTrim, {0, rim + r * 0.25f, r * 1.04f});
            break;
        }
        case Hat::Wizard:
            a.Add(mb::Cone(r * 1.05f, r * 3.0f, 14), kCloth, {0, rim + r * 1.5f, -0.03f},
                  {-10, 0, 0});
            a.Add(mb::Cylinder(r * 1.7f, 0.025f, 18), kCloth, {0, rim, 0});
            a.Add(mb::Sphere(0.045f, 6, 4), kTrim, {0, rim + r * 1.2f, r * 0.8f});
            a.Add(mb::Sphere(0.035f, 6, 4), kTrim, {r * 0.4f, rim + r * 1.9f, r * 0.5f});
            break;
        case Hat::Beret:
            // A whole sphere pressed flat: its half height is 1.2 * 0.42 = 0.504 radii, so the top
            // is near rim + 0.85 r, where the stalk is set.
            a.Add(mb::Sphere(r * 1.2f, 14, 10), kCloth, {0.03f, rim + r * 0.35f, -0.02f},
                  {0, 0, -10}, {1.05f, 0.42f, 1.05f});
            a.Add(mb::Cylinder(0.012f, 0.05f, 6), kTrim, {0.03f, rim + r * 0.85f, 0});
            break;
        case Hat::SunHat:
            crown(kCloth, r * 1.1f, r * 0.1f, {1, 0.95f, 1});
            a.Add(mb::Cylinder(r * 1.9f, 0.025f, 20), kCloth, {0, rim, 0}, {-6, 0, 0});
            a.Add(mb::Cylinder(r * 1.1f, 0.06f, 16), kTrim, {0, rim + r * 0.08f, 0});
            break;
    }
    return a.Build("Hat", true, 2);
}

}  // namespace content::hats
