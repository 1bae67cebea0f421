/*
 * Furnishes the shop in one of six styles, each a function that dresses the room through a Kit
 * with wall coverings, a floor and its own decorations. The styles share helpers that take their
 * measurements from the shop layout, so coverings follow the room's size and leave the doorway
 * open. Repeated boards, tiles and bricks are merged into a few meshes instead of becoming
 * separate objects. Registration ties each style to the template path of its number, and the
 * template's callback builds the style under the root object it receives.
 */
#include "content/shop/ShopAppearances.h"

#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "content/kit/Kit.h"
#include "content/kit/MeshAssembly.h"
#include "content/kit/ShopPalette.h"
#include "content/shop/Props.h"
#include "content/shop/ShopLayout.h"
#include "engine/render/MeshBuilder.h"
#include "shop/ShopController.h"

namespace content {

using engine::Color;
using engine::Vec2;
using engine::Vec3;
namespace mb = engine::MeshBuilder;
namespace pal = shop_palette;
namespace lay = shop_layout;

namespace {

constexpr float kCover = 0.02f;   // thickness of wallpaper and floor coverings
// Half the thickness plus 0.001, so the back of a covering never lies in the same plane as the
// wall or floor, where the two would flicker.
constexpr float kInset = 0.011f;  // their centre, off the wall or floor they cover

// One wall face: its centre on the inner face, its size along the face and its turn about y.
struct WallFace {
    const char* name;
    Vec3 centre;
    float length;
    float yaw;
};

// The right wall is split in two around the doorway, and the front has no face. Each yaw turns the
// face's local -z into the room, so callers can use one set of offsets for every wall: a more
// negative z stands out further.
std::array<WallFace, 4> WallFaces() {
    const float depth = lay::kBackZ - lay::kFrontZ;
    const float nearLength = lay::kDoorwayNear - lay::kFrontZ;
    const float farLength = lay::kBackZ - lay::kDoorwayFar;
    return {{
        {"Back", {0, 0, lay::kBackZ - kInset}, lay::kHalfWidth * 2, 0},
        {"Left", {-lay::kHalfWidth + kInset, 0, (lay::kBackZ + lay::kFrontZ) / 2}, depth, -90},
        {"RightNear", {lay::kHalfWidth - kInset, 0, lay::kFrontZ + nearLength / 2}, nearLength, 90},
        {"RightFar",
         {lay::kHalfWidth - kInset, 0, lay::kDoorwayFar + farLength / 2},
         farLength,
         90},
    }};
}

// Paints every wall: `upper` above a wainscot of height `dado` in `lower`, with a rail between.
void Walls(Kit& kit, Color upper, Color lower, Color rail, float dado = 0.95f) {
    for (const WallFace& f : WallFaces()) {
        // The group's origin is on the floor at the middle of the face, so heights below are
        // counted from the floor.
        Kit wall = kit.Group(std::string("Wall") + f.name, f.centre, {0, f.yaw, 0});
        const float h = lay::kWallHeight;
        wall.Box("Paper", {f.length, h - dado, kCover}, upper).At(0, dado + (h - dado) / 2, 0);
        // With a dado of zero the paper already covers the full height, and the wainscot and its
        // rail are left out.
        if (dado > 0) {
            wall.Box("Wainscot", {f.length, dado, kCover}, lower).At(0, dado / 2, 0);
            wall.Box("Rail", {f.length, 0.06f, 0.05f}, rail).At(0, dado, -0.015f);
        }
        // Each trim is shifted by half its depth less 0.01, which keeps its back level with the
        // back of the paper and lets all extra depth stand into the room: here 0.04 / 2 - 0.01 =
        // 0.01.
        wall.Box("Skirting", {f.length, 0.12f, 0.04f}, rail).At(0, 0.06f, -0.01f);
        wall.Box("PictureRail", {f.length, 0.07f, 0.05f}, rail).At(0, lay::kRailHeight, -0.015f);
        wall.Box("Cornice", {f.length, 0.16f, 0.08f}, rail).At(0, h - 0.08f, -0.03f);
    }
}

// Long planks running from the front of the shop to the back.
void Planks(Kit& kit, Color a, Color b, float width = 0.32f) {
    MeshAssembly light, dark;
    const float depth = lay::kBackZ - lay::kFrontZ;
    // Rounded up so no strip stays bare; the last row may run past the right wall. A floor 7 wide
    // with planks of 0.32 would get 22 rows, ending 0.04 beyond it.
    const int count = static_cast<int>(std::ceil(lay::kHalfWidth * 2 / width));
    for (int i = 0; i < count; ++i) {
        const float x = -lay::kHalfWidth + width * (static_cast<float>(i) + 0.5f);
        // Each row is two boards with the joint at a different place.
        const float joint =
            lay::kFrontZ + depth * (0.3f + 0.37f * static_cast<float>((i * 5) % 4) / 3);
        // The remainder (i * 5) % 4 repeats 0, 1, 2, 3, so the joints step through about 0.30,
        // 0.42, 0.55 and 0.67 of the depth before the pattern starts again.
        for (auto [z0, z1] : {std::pair{lay::kFrontZ, joint}, std::pair{joint, lay::kBackZ}}) {
            // The 0.012 taken off leaves a narrow gap around each board. The second board of a row
            // counts as one further on, so the shade changes at the joint as well as from row to
            // row.
            auto board = mb::Box({width - 0.012f, kCover, z1 - z0 - 0.012f});
            ((i + (z0 == joint ? 1 : 0)) % 2 == 0 ? light : dark)
                .Add(*board, 0, {x, kInset, (z0 + z1) / 2});
        }
    }
    kit.Mesh("PlanksLight", light.Build("PlanksLight", true), Paint(a));
    kit.Mesh("PlanksDark", dark.Build("PlanksDark", true), Paint(b));
}

// Square tiles in two alternating colours.
void Tiles(Kit& kit, Color a, Color b, float size) {
    MeshAssembly first, second;
    const auto tile = mb::Box({size - 0.01f, kCover, size - 0.01f});
    const int columns = static_cast<int>(std::ceil(lay::kHalfWidth * 2 / size));
    // Tiles are laid from the back wall and the left wall, so any overhang from rounding up falls
    // at the front and on the right.
    const int rows = static_cast<int>(std::ceil((lay::kBackZ - lay::kFrontZ) / size));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            ((r + c) % 2 == 0 ? first : second)
                .Add(*tile, 0,
                     {-lay::kHalfWidth + size * (static_cast<float>(c) + 0.5f), kInset,
                      lay::kBackZ - size * (static_cast<float>(r) + 0.5f)});
    kit.Mesh("TilesA", first.Build("TilesA", true), Paint(a));
    kit.Mesh("TilesB", second.Build("TilesB", true), Paint(b));
}

// The cord of a hanging decoration, from the ceiling down to the picture rail's height, where
// the decoration's own group begins; `at` is its x and z.
void CeilingCord(Kit& kit, Vec2 at, float radius, Color color) {
    const float length = lay::kWallHeight - lay::kRailHeight;
    // The height is counted from the floor, so this needs the room's kit; the decoration's own
    // group already starts at rail height and would add it twice.
    kit.Cylinder("Cord", radius, length, color, 4).At(at.x, lay::kRailHeight + length / 2, at.y);
}

// A rug in front of the counter, under the customers' spot.
void Rug(Kit& kit, Color field, Color border, Vec2 size) {
    Kit rug = kit.Group("Rug", {lay::kCustomerSpot.x + 0.3f, 0, lay::kCustomerSpot.z - 0.2f});
    rug.Box("Border", {size.x, 0.02f, size.y}, border, 0.01f).At(0, 0.02f, 0);
    // Raised 0.007 above the border so that the field shows inside it, leaving a rim 0.1 wide on
    // each side.
    rug.Box("Field", {size.x - 0.2f, 0.02f, size.y - 0.2f}, field, 0.01f).At(0, 0.027f, 0);
}

// Fairy lights hanging in loops between two points on the back wall.
void Garland(Kit& kit, Vec3 from, Vec3 to, int loops, Color bulbs) {
    constexpr int kPerLoop = 7;
    // There is one light more than the steps, so both ends get one: 5 loops give 35 steps and 36
    // lights. At least one loop is needed, as zero would divide zero by zero below.
    const int n = loops * kPerLoop;
    for (int i = 0; i <= n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        // The fraction is the place within the current loop, and the sine is zero at both its
        // ends. With 5 loops, light 7 is back at full height, while light 3 hangs about 0.21
        // lower. Rounding at a loop's end does no harm, since 0 and 1 both give nearly zero.
        const float sag = std::sin(std::fmod(t * static_cast<float>(loops), 1.0f) * engine::kPi);
        const Vec3 p = Vec3::Lerp(from, to, t) + Vec3{0, -0.22f * sag, 0};
        // Short level pieces stand in for a curved wire. Over the 6.4 width used below, the lights
        // are about 0.18 apart, so pieces 0.2 long overlap sideways.
        kit.Cylinder("Wire", 0.006f, 0.2f, pal::kInk, 4, mb::Axis::X).At(p);
        kit.Bulb("Light" + std::to_string(i), 0.035f, i % 3 == 0 ? pal::kLampGlow : bulbs)
            .At(p + Vec3{0, -0.04f, 0});
    }
}

void HoneyWood(Kit& kit) {
    Walls(kit, pal::kCream, pal::kWoodMid, pal::kWoodDark);
    Planks(kit, pal::kWoodLight, pal::kWoodPale);
    Rug(kit, pal::kRugRed, pal::kRugGold, {2.2f, 1.5f});
    props::WallClock(kit, "Clock", {-2.6f, 2.75f, lay::kBackZ - 0.05f}, 0.24f, pal::kWoodDark);
    props::Plant(kit, "Plant", {-2.9f, 0, 0.6f}, 0.7f);
    props::Picture(kit, "Picture", {2.6f, 2.75f, lay::kBackZ - 0.05f}, {0.5f, 0.4f}, pal::kWoodDark,
                   pal::kSky, pal::kLeaf);
}

void MintCafe(Kit& kit) {
    Walls(kit, pal::kMint, pal::kPaper, pal::kShirtTeal);
    Tiles(kit, pal::kPaper, pal::kInk, 0.5f);
    Rug(kit, pal::kShirtTeal, pal::kPaper, {2.0f, 1.4f});
    // A striped valance over the pegboard.
    Kit valance = kit.Group("Valance", {0, 2.68f, lay::kBackZ - 0.12f});
    // Ten stripes of 0.25 make 2.5 in all; starting at -1.125, the middle of the first, centres
    // the row on the group.
    for (int i = 0; i < 10; ++i)
        valance
            .Box("Stripe" + std::to_string(i), {0.25f, 0.22f, 0.04f},
                 i % 2 == 0 ? pal::kShirtCoral : pal::kPaper)
            .At(-1.125f + 0.25f * static_cast<float>(i), 0, 0)
            .Turn(-12, 0, 0);
    for (float x : {-2.3f, 2.3f}) {
        Kit hanger = kit.Group("HangingPlant", {x, lay::kRailHeight, 2.6f});
        CeilingCord(kit, {x, 2.6f}, 0.008f, pal::kWoodPale);
        hanger.Cylinder("Rope", 0.008f, 0.6f, pal::kWoodPale, 4).At(0, -0.3f, 0);
        // The pot's base hangs at -0.9 and the rope ends at -0.6, which at this size is inside the
        // leaves, so the plant seems to hang from it.
        props::Plant(hanger, "Plant", {0, -0.9f, 0}, 0.36f, pal::kLeaf);
    }
}

void StarryNight(Kit& kit) {
    Walls(kit, pal::kNavy, pal::kWoodWalnut, pal::kGold, 0.8f);
    Planks(kit, pal::kWoodWalnut, pal::kWoodDark, 0.28f);
    Rug(kit, pal::kNavy, pal::kGold, {2.2f, 1.5f});
    Garland(kit, {-3.2f, 2.95f, lay::kBackZ - 0.08f}, {3.2f, 2.95f, lay::kBackZ - 0.08f}, 5,
            pal::kSky);
    Kit moon = kit.Group("Moon", {2.6f, 2.5f, lay::kBackZ - 0.08f});
    moon.Mesh("Crescent", shapes::Torus(0.22f, 0.07f, 16, 6, mb::Axis::Z), Glow(pal::kLampGlow))
        .Scale(1, 1, 0.6f);
    // Covers the right half of the glowing ring, leaving a crescent. It works only while its
    // colour matches the upper wall's and it stays in front of the ring.
    moon.Box("Shadow", {0.3f, 0.5f, 0.08f}, pal::kNavy).At(0.14f, 0.04f, -0.04f);
    for (int i = 0; i < 6; ++i)
        kit.Bulb("Star" + std::to_string(i), 0.03f, pal::kLampGlow)
            .At(-2.9f + 0.25f * static_cast<float>(i), 2.4f + 0.18f * static_cast<float>(i % 3),
                lay::kBackZ - 0.03f);
}

void Blossom(Kit& kit) {
    Walls(kit, pal::kBlush, pal::kPaper, pal::kWoodPale);
    Planks(kit, pal::kWoodPale, pal::kPaper, 0.36f);
    Rug(kit, pal::kPaper, pal::kBlossom, {2.2f, 1.5f});
    Kit vase = kit.Group("Vase", {-2.85f, 0, 0.3f});
    vase.Cylinder("Pot", 0.2f, 0.6f, pal::kNavy, 12).At(0, 0.3f, 0);
    // Branch ends measured from the vase's base; the branches start at y 0.6, the top of the pot.
    const Vec3 tips[] = {{-0.3f, 1.5f, 0}, {0.25f, 1.7f, 0.1f}, {0.05f, 1.9f, -0.1f}};
    for (size_t i = 0; i < std::size(tips); ++i) {
        const Vec3 tip = tips[i];
        const float len = (tip - Vec3{0, 0.6f, 0}).Length();
        // The angle from upright, positive towards +x. For the first tip it is atan2(-0.3, 0.9),
        // about -18 degrees, and the turn below negates it. Depth is not part of the lean; the
        // tip's z only shifts the branch's middle.
        const float lean = std::atan2(tip.x, tip.y - 0.6f) * engine::kRad2Deg;
        vase.Cylinder("Branch" + std::to_string(i), 0.02f, len, pal::kWoodWalnut, 6)
            .At(tip.x / 2, 0.6f + (tip.y - 0.6f) / 2, tip.z / 2)
            .Turn(0, 0, -lean);
        // Blossoms sit at 0.6, 0.73, 0.86 and 0.99 of the line from the vase's base to the tip, so
        // the lower ones lie a little beside the branch. Odd ones move another 0.04 sideways.
        for (int j = 0; j < 4; ++j)
            vase.Sphere("Blossom", 0.07f, j % 2 ? pal::kBlossom : pal::kPaper, 6)
                .At(tip * (0.6f + 0.13f * static_cast<float>(j)) + Vec3{0.04f * (j % 2), 0, 0});
    }
    for (float x : {-1.6f, 1.6f}) {
        Kit lantern = kit.Group("Lantern", {x, lay::kRailHeight, 2.4f});
        CeilingCord(kit, {x, 2.4f}, 0.008f, pal::kInk);
        lantern.Cylinder("Cord", 0.008f, 0.5f, pal::kInk, 4).At(0, -0.25f, 0);
        lantern.Sphere("Paper", 0.2f, pal::kBoxRed, 10).At(0, -0.68f, 0).Scale(1, 1.2f, 1);
        lantern.Mesh("Glow", shapes::Cylinder(0.16f, 0.08f, 12), Glow(pal::kLampGlow))
            .At(0, -0.68f, 0);
        // The paper ball is 0.24 high either way from -0.68, so the bands close it near its top at
        // -0.44 and its bottom at -0.92.
        for (float y : {-0.45f, -0.91f})
            lantern.Cylinder("Band", 0.1f, 0.03f, pal::kInk, 10).At(0, y, 0);
    }
}

void BrickWorkshop(Kit& kit) {
    for (const WallFace& f : WallFaces()) {
        Kit wall = kit.Group(std::string("Wall") + f.name, f.centre, {0, f.yaw, 0});
        wall.Box("Mortar", {f.length, lay::kWallHeight, kCover}, pal::kMortar)
            .At(0, lay::kWallHeight / 2, 0);
        MeshAssembly bricks;
        const float bw = 0.4f, bh = 0.16f;
        // Only whole courses are laid; any height left over at the top shows as mortar.
        const int rows = static_cast<int>(lay::kWallHeight / bh);
        const int columns = static_cast<int>(f.length / bw) + 1;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                // Even courses start with a whole brick at the left edge. Odd ones are shifted by
                // half a brick, so their first brick is centred on the edge and is dropped by the
                // test below.
                const float x =
                    -f.length / 2 + bw * (static_cast<float>(c) + (r % 2 ? 0.0f : 0.5f));
                // Drops bricks that would stick out past either end, such as into the doorway,
                // leaving mortar there. The 0.01 allowance keeps a brick that ends exactly at the
                // edge despite rounding.
                if (x < -f.length / 2 + bw / 2 - 0.01f || x > f.length / 2 - bw / 2 + 0.01f)
                    continue;
                bricks.Add(*mb::Box({bw - 0.03f, bh - 0.03f, 0.03f}), 0,
                           {x, bh * (static_cast<float>(r) + 0.5f), -0.012f});
            }
        wall.Mesh("Bricks", bricks.Build("Bricks", true), Paint(pal::kBrick));
    }
    Tiles(kit, pal::kSlate, pal::kSteel, 0.6f);
    Rug(kit, pal::kCorduroy, pal::kInk, {2.0f, 1.4f});
    props::Gear(kit, "GearBig", {-2.6f, 2.6f, lay::kBackZ - 0.06f}, 0.4f, pal::kCopper, 0.4f);
    // Turns against the big gear at nearly the inverse ratio of their radii: 0.22 * 0.75 is close
    // to 0.4 * 0.4, so the rims pass at about the same speed. Changing one radius or spin calls
    // for changing the other.
    props::Gear(kit, "GearSmall", {-2.05f, 2.92f, lay::kBackZ - 0.07f}, 0.22f, pal::kBrass, -0.75f);
    props::Gear(kit, "GearRight", {2.65f, 2.7f, lay::kBackZ - 0.06f}, 0.3f, pal::kSteel, 0.55f);
    Kit chest = kit.Group("ToolChest", {-2.8f, 0, 0.6f}, {0, 80, 0});
    chest.Box("Body", {0.8f, 0.7f, 0.45f}, pal::kShirtRed, 0.03f).At(0, 0.35f, 0);
    for (int i = 0; i < 3; ++i)
        chest.Box("Handle", {0.3f, 0.03f, 0.03f}, pal::kSilver)
            .At(0, 0.15f + 0.2f * static_cast<float>(i), -0.24f);
}

void Royal(Kit& kit) {
    Walls(kit, pal::kBurgundy, pal::kWoodWalnut, pal::kGold, 1.0f);
    Tiles(kit, pal::kMarble, pal::kPaper, 0.7f);
    Kit runner = kit.Group("Runner", {lay::kCustomerSpot.x + 0.2f, 0, -1.4f});
    runner.Box("Border", {1.2f, 0.02f, 4.4f}, pal::kGold).At(0, 0.02f, 0);
    runner.Box("Field", {1.0f, 0.02f, 4.3f}, pal::kBoxRed).At(0, 0.027f, 0);
    Kit chandelier = kit.Group("Chandelier", {0, lay::kRailHeight, 1.0f});
    CeilingCord(kit, {0, 1.0f}, 0.015f, pal::kGold);
    chandelier.Cylinder("Chain", 0.015f, 0.5f, pal::kGold, 6).At(0, -0.25f, 0);
    chandelier.Torus("Ring", 0.42f, 0.03f, pal::kGold).At(0, -0.55f, 0);
    for (int i = 0; i < 8; ++i) {
        // Eight candles at 45 degree steps, on the ring's own radius of 0.42; the two values have
        // to change together.
        const float a = static_cast<float>(i) * engine::kPi / 4;
        chandelier.Bulb("Candle" + std::to_string(i), 0.045f, pal::kLampGlow)
            .At(std::sin(a) * 0.42f, -0.48f, std::cos(a) * 0.42f);
    }
    props::Picture(kit, "PortraitLeft", {-2.6f, 2.3f, lay::kBackZ - 0.05f}, {0.6f, 0.75f},
                   pal::kGold, pal::kNavy, pal::kBurgundy);
    props::Picture(kit, "PortraitRight", {2.6f, 2.3f, lay::kBackZ - 0.05f}, {0.6f, 0.75f},
                   pal::kGold, pal::kSage, pal::kWoodDark);
}

}  // namespace

void RegisterShopAppearanceTemplates(engine::Engine& e) {
    using Builder = void (*)(Kit&);
    // The order is the appearance number, starting at 1. If the count grows without a new entry
    // here, the last pointers are null and calling one would crash; too many entries do not
    // compile.
    static constexpr std::array<Builder, kShopAppearanceCount> kBuilders = {
        HoneyWood, MintCafe, StarryNight, Blossom, BrickWorkshop, Royal};
    for (int id = 1; id <= kShopAppearanceCount; ++id) {
        const Builder build = kBuilders[static_cast<size_t>(id - 1)];
        // The builder pointer is captured by value, so the callback does not depend on this loop's
        // variables.
        e.RegisterTemplate(ShopController::AppearancePath(id), [build](engine::SceneObject& root) {
            Kit kit(root.GetEngine(), root);
            build(kit);
        });
    }
}

}  // namespace content
