/*
 * Builds the fixed shop room out of painted boxes, cylinders, spheres and small props, largely
 * from the constants in ShopLayout.h. BuildShopRoom hands one Kit to a series of helpers; those
 * for furniture open a group at an anchor and place the parts relative to it. The helpers share no
 * state beyond that Kit and none reads what another has built, so their order is free. The back of
 * the room is at +z, so in a group that isn't turned, the side facing the camera has the smaller
 * local z.
 */
#include "content/shop/ShopRoom.h"

#include <string>

#include "content/kit/MeshAssembly.h"
#include "content/kit/ShopPalette.h"
#include "content/shop/Props.h"
#include "content/shop/ShopLayout.h"
#include "engine/render/MeshBuilder.h"
#include "shop/RandomColorController.h"
#include "shop/paxlib/EditorMarkController.h"

namespace content {

using engine::Color;
using engine::Vec3;
namespace mb = engine::MeshBuilder;
namespace pal = shop_palette;
namespace lay = shop_layout;

namespace {

// The shell is laid round the inner faces named in the layout: wall centres are pushed out by half
// a thickness, so the left wall's inner face stays at x = -3.4 with its centre at -3.46. Thicker
// walls then grow outwards and take no room from the shop.
void FloorAndWalls(Kit& room) {
    const float depth = lay::kBackZ - lay::kFrontZ;
    const float t = lay::kWallThickness;
    const float h = lay::kWallHeight;
    room.Box("Floor", {lay::kHalfWidth * 2 + 2 * t, 0.1f, depth}, pal::kWoodWalnut)
        .At(0, -0.05f, (lay::kBackZ + lay::kFrontZ) / 2);
    room.Box("BackWall", {lay::kHalfWidth * 2 + 2 * t, h, t}, pal::kPlaster)
        .At(0, h / 2, lay::kBackZ + t / 2);
    room.Box("LeftWall", {t, h, depth}, pal::kPlaster)
        .At(-lay::kHalfWidth - t / 2, h / 2, (lay::kBackZ + lay::kFrontZ) / 2);

    // The right wall, open where the customers leave.
    const float x = lay::kHalfWidth + t / 2;
    // Two lengths of wall, 2.9 and 2.0, and a lintel over the opening of 2.1 add up to the full
    // depth of 7. All are derived from the doorway's limits, so moving the doorway keeps the wall
    // closed round it.
    const float nearLength = lay::kDoorwayNear - lay::kFrontZ;
    const float farLength = lay::kBackZ - lay::kDoorwayFar;
    const float opening = lay::kDoorwayFar - lay::kDoorwayNear;
    room.Box("RightWallNear", {t, h, nearLength}, pal::kPlaster)
        .At(x, h / 2, lay::kFrontZ + nearLength / 2);
    room.Box("RightWallFar", {t, h, farLength}, pal::kPlaster)
        .At(x, h / 2, lay::kDoorwayFar + farLength / 2);
    room.Box("Lintel", {t, h - lay::kDoorwayHeight, opening}, pal::kPlaster)
        .At(x, (h + lay::kDoorwayHeight) / 2, (lay::kDoorwayNear + lay::kDoorwayFar) / 2);

    // The door frame, and the door swung open into the street.
    Kit door = room.Group("Door", {x - t / 2, 0, 0});
    const float mid = (lay::kDoorwayNear + lay::kDoorwayFar) / 2;
    for (float z : {lay::kDoorwayNear, lay::kDoorwayFar})
        door.Box("Jamb", {0.16f, lay::kDoorwayHeight, 0.1f}, pal::kWoodDark)
            .At(0, lay::kDoorwayHeight / 2, z);
    door.Box("Head", {0.16f, 0.12f, opening + 0.1f}, pal::kWoodDark)
        .At(0, lay::kDoorwayHeight, mid);
    // The leaf's origin is the hinge, at the far jamb, and its parts run from there towards
    // negative z. At a yaw of 0 it would fill the opening, so the turn of -100 swings it about the
    // jamb and not about its own middle.
    Kit leaf = door.Group("Leaf", {0.08f, 0, lay::kDoorwayFar}, {0, -100, 0});
    const float width = opening - 0.05f;
    leaf.Box("Panel", {0.07f, lay::kDoorwayHeight - 0.04f, width}, pal::kWoodMid)
        .At(0, lay::kDoorwayHeight / 2, -width / 2);
    leaf.Box("Glass", {0.08f, 0.7f, width * 0.6f}, pal::kSky).At(0, 1.7f, -width / 2);
    leaf.Box("LowerPanel", {0.085f, 0.6f, width * 0.6f}, pal::kWoodDark).At(0, 0.6f, -width / 2);
    leaf.Sphere("Knob", 0.045f, pal::kBrass, 8).At(-0.07f, 1.05f, -width + 0.12f);
    room.Box("Doormat", {0.9f, 0.02f, 1.4f}, pal::kRugGold).At(x - 0.6f, 0.01f, mid);
}

// The group's origin is on the floor under the middle of the counter, so local x and z are offsets
// from (0.025, 0.97) while y is still the height in the room. The body stops at 0.92 and the slab
// of 0.08 brings the top to exactly kCounterTop, the height kBoxSpot uses.
void Counter(Kit& room) {
    const float length = lay::kCounterRight - lay::kCounterLeft;
    const float depth = lay::kCounterFarZ - lay::kCounterNearZ;
    const float cx = (lay::kCounterLeft + lay::kCounterRight) / 2;
    const float cz = (lay::kCounterNearZ + lay::kCounterFarZ) / 2;
    Kit counter = room.Group("Counter", {cx, 0, cz});
    counter.Box("Body", {length - 0.1f, lay::kCounterTop - 0.08f, depth - 0.08f}, pal::kWoodDark)
        .At(0, (lay::kCounterTop - 0.08f) / 2, 0.02f);
    counter.Box("Top", {length, 0.08f, depth + 0.08f}, pal::kWoodLight, 0.02f)
        .At(0, lay::kCounterTop - 0.04f, 0);
    counter.Box("Plinth", {length - 0.06f, 0.1f, depth - 0.02f}, pal::kWoodWalnut)
        .At(0, 0.05f, 0.02f);
    // Panels on the customer's side, between battens.
    const int panels = 8;
    // Eight panels need nine battens, hence i <= panels. They are spread evenly over the length
    // less 0.1 at each end: for a length of 4.95, from x = -2.375 to 2.375 and 0.594 apart.
    for (int i = 0; i <= panels; ++i) {
        const float x = -length / 2 + 0.1f + (length - 0.2f) * static_cast<float>(i) / panels;
        counter
            .Box("Batten" + std::to_string(i), {0.07f, lay::kCounterTop - 0.22f, 0.03f},
                 pal::kWoodMid)
            .At(x, (lay::kCounterTop - 0.06f) / 2, -depth / 2 + 0.02f);
    }
    counter.Box("Rail", {length - 0.12f, 0.06f, 0.03f}, pal::kWoodMid)
        .At(0, lay::kCounterTop - 0.15f, -depth / 2 + 0.02f);

    // On top, away from the spot where the boxes go; x in world units.
    const float top = lay::kCounterTop;
    // Subtracting cx turns a room x into a local one; z is an offset from the counter's middle.
    // The box at x = 0.3 has the ledger at -0.85 and the bell at 1.15 as its nearest neighbours.
    Kit till = counter.Group("Till", {-1.75f - cx, top, 0.05f});
    till.Box("Base", {0.5f, 0.16f, 0.4f}, pal::kBoxRed, 0.03f).At(0, 0.08f, 0);
    till.Box("Keys", {0.42f, 0.06f, 0.22f}, pal::kPaper, 0.01f)
        .At(0, 0.18f, -0.06f)
        .Turn(-15, 0, 0);
    till.Box("Display", {0.3f, 0.14f, 0.05f}, pal::kInk, 0.01f).At(0, 0.3f, 0.12f).Turn(-10, 0, 0);
    till.Box("Drawer", {0.44f, 0.05f, 0.02f}, pal::kBrass).At(0, 0.06f, -0.21f);

    Kit bell = counter.Group("Bell", {1.15f - cx, top, -0.12f});
    bell.Cylinder("Base", 0.08f, 0.02f, pal::kWoodWalnut, 12).At(0, 0.01f, 0);
    bell.Sphere("Dome", 0.07f, pal::kBrass, 10).At(0, 0.03f, 0).Scale(1, 0.8f, 1);
    bell.Sphere("Button", 0.015f, pal::kBrass, 6).At(0, 0.09f, 0);

    Kit machine = counter.Group("KeyCutter", {1.85f - cx, top, 0.1f});
    machine.Box("Base", {0.5f, 0.08f, 0.32f}, pal::kIron, 0.02f).At(0, 0.04f, 0);
    machine.Box("Motor", {0.18f, 0.2f, 0.2f}, pal::kSteel, 0.03f).At(0.14f, 0.18f, 0.02f);
    machine.Cylinder("Wheel", 0.09f, 0.03f, pal::kSilver, 14, mb::Axis::X).At(-0.02f, 0.22f, 0);
    machine.Box("Vise", {0.14f, 0.08f, 0.1f}, pal::kShirtRed, 0.01f).At(-0.15f, 0.12f, -0.05f);
    machine.Cylinder("Lever", 0.012f, 0.2f, pal::kInk, 6, mb::Axis::Z).At(-0.15f, 0.18f, -0.17f);

    Kit ledger = counter.Group("Ledger", {-0.85f - cx, top, -0.08f}, {0, 12, 0});
    ledger.Box("Cover", {0.36f, 0.02f, 0.26f}, pal::kBurgundy).At(0, 0.01f, 0);
    ledger.Box("Pages", {0.34f, 0.012f, 0.24f}, pal::kPaper).At(0, 0.026f, 0);
    ledger.Cylinder("Pen", 0.008f, 0.16f, pal::kInk, 6, mb::Axis::X)
        .At(0.1f, 0.04f, 0.02f)
        .Turn(0, 30, 0);
    Kit jar = counter.Group("Jar", {-1.25f - cx, top, 0.18f});
    jar.Cylinder("Glass", 0.08f, 0.18f, pal::kMint, 10).At(0, 0.09f, 0);
    jar.Cylinder("Lid", 0.085f, 0.03f, pal::kBrass, 10).At(0, 0.195f, 0);
    for (int i = 0; i < 3; ++i)
        jar.Sphere("Sweet" + std::to_string(i), 0.03f,
                   i == 0 ? pal::kBoxRed : (i == 1 ? pal::kBoxYellow : pal::kBlossom), 6)
            .At(-0.025f + 0.025f * static_cast<float>(i), 0.24f + 0.01f * static_cast<float>(i % 2),
                0);
}

void Pegboard(Kit& room) {
    Kit board = room.Group("Pegboard", {0, 1.95f, lay::kBackZ - 0.04f});
    const float w = 2.3f, h = 1.25f;
    board.Box("Frame", {w + 0.1f, h + 0.1f, 0.04f}, pal::kWoodDark).At(0, 0, 0.02f);
    board.Box("Board", {w, h, 0.04f}, pal::kWoodPale).At(0, 0, -0.01f);
    // The holes, one mesh for all of them.
    MeshAssembly holes;
    // The holes are not cut: they are 9 * 17 = 153 dark discs laid on the board's face, copies of
    // one cylinder merged into a single object.
    const auto hole = mb::Cylinder(0.012f, 0.01f, 6, true, mb::Axis::Z);
    for (int row = 0; row < 9; ++row)
        for (int col = 0; col < 17; ++col)
            holes.Add(*hole, 0,
                      {-w / 2 + 0.1f + (w - 0.2f) * static_cast<float>(col) / 16,
                       -h / 2 + 0.08f + (h - 0.16f) * static_cast<float>(row) / 8, -0.035f});
    board.Mesh("Holes", holes.Build("PegHoles", true), Paint(pal::kWoodWalnut));
    const Color keyColors[] = {pal::kBrass, pal::kSilver, pal::kCopper, pal::kGold, pal::kSteel};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 7; ++col) {
            const float x = -w / 2 + 0.25f + (w - 0.5f) * static_cast<float>(col) / 6;
            const float y = h / 2 - 0.18f - 0.4f * static_cast<float>(row);
            board.Cylinder("Peg", 0.01f, 0.07f, pal::kIron, 6, mb::Axis::Z).At(x, y, -0.07f);
            // Colour, size and tilt come from row and column through remainders, so the display
            // looks irregular but is the same at each build. Row 1, column 4 gives 7 % 5 = 2,
            // copper, then 0.2 + 0.03 * 2 = 0.26 for the size and 31 % 11 - 5 = 4 degrees. The
            // tilt stays between -5 and 5.
            const Color c = keyColors[(row * 3 + col) % std::size(keyColors)];
            props::HangingKey(board, "Key", c, 0.2f + 0.03f * static_cast<float>((col + row) % 3))
                .At(x, y + 0.02f, -0.08f)
                .Turn(0, 0, static_cast<float>((col * 7 + row * 3) % 11) - 5);
        }
    }
}

// The flag must agree with the side x is on, since it picks the group's name and mirrors the top
// shelf; the lower two are filled alike on both sides. At x = 1.95 the boards start at 1.375,
// clear of the pegboard's frame, which ends at 1.2.
void Shelves(Kit& room, float x, bool left) {
    Kit shelves = room.Group(left ? "ShelvesLeft" : "ShelvesRight", {x, 0, lay::kBackZ - 0.2f});
    const float w = 1.15f;
    // A board is 0.05 thick, so things stand 0.025 above these heights. The 1.175, 1.675 and 2.175
    // below are typed in by hand and have to follow if a board is moved.
    for (float y : {1.15f, 1.65f, 2.15f}) {
        shelves.Box("Board", {w, 0.05f, 0.36f}, pal::kWoodMid).At(0, y, 0);
        for (float bx : {-w / 2 + 0.08f, w / 2 - 0.08f})
            shelves.Box("Bracket", {0.04f, 0.14f, 0.3f}, pal::kWoodDark).At(bx, y - 0.09f, 0.02f);
    }
    // Lower shelf: boxes whose colours are drawn when the shop opens.
    const Color boxColors[] = {pal::kBoxRed,    pal::kBoxBlue, pal::kBoxGreen,
                               pal::kBoxYellow, pal::kBoxPlum, pal::kBoxTeal};
    for (int i = 0; i < 4; ++i) {
        const float s = 0.16f + 0.03f * static_cast<float>(i % 2);
        Piece box = shelves.Box("Box" + std::to_string(i), {s * 1.2f, s, s}, boxColors[i], 0.015f);
        box.At(-w / 2 + 0.15f + 0.27f * static_cast<float>(i), 1.175f + s / 2, 0.0f)
            .Turn(0, static_cast<float>((i * 13) % 9) - 4, 0);
        // Each box has a controller of its own that is given only that box's renderer but all six
        // colours; boxColors[i] is just the colour the box is built with.
        auto& colours = box.Object().AddComponent<RandomColorController>();
        colours._mRenderers = {box.Renderer()};
        colours._mColors.assign(std::begin(boxColors), std::end(boxColors));
    }
    // Middle shelf: padlocks; top shelf: jars of key blanks and a small plant.
    for (int i = 0; i < 3; ++i)
        props::Padlock(shelves, "Padlock" + std::to_string(i),
                       {-w / 2 + 0.22f + 0.36f * static_cast<float>(i), 1.675f, 0.02f},
                       i == 1 ? pal::kSilver : pal::kBrass, 0.18f);
    // The jars stand on the side wall's half of the shelf, 0.12 and 0.34 from its middle, and the
    // plant on the pegboard's half.
    for (int i = 0; i < 2; ++i) {
        Kit jar = shelves.Group("Blanks" + std::to_string(i),
                                {(left ? -1.0f : 1.0f) * (0.12f + 0.22f * i), 2.175f, 0});
        jar.Cylinder("Glass", 0.08f, 0.2f, pal::kSky, 10).At(0, 0.1f, 0);
        jar.Cylinder("Keys", 0.065f, 0.12f, i == 0 ? pal::kBrass : pal::kSilver, 8).At(0, 0.07f, 0);
        jar.Cylinder("Lid", 0.085f, 0.03f, pal::kWoodDark, 10).At(0, 0.215f, 0);
    }
    props::Plant(shelves, "Plant", {(left ? 1.0f : -1.0f) * 0.33f, 2.175f, 0}, 0.35f);
}

// The cabinet fits under the wall display: its top ends at 0.945, below the pegboard's frame at
// 1.275, and its half width of 1.35 stays inside the shelves, which begin at 1.375.
void BackCabinet(Kit& room) {
    Kit cabinet = room.Group("Cabinet", {0, 0, lay::kBackZ - 0.25f});
    cabinet.Box("Body", {2.6f, 0.9f, 0.45f}, pal::kWoodMid, 0.02f).At(0, 0.45f, 0);
    cabinet.Box("Top", {2.7f, 0.05f, 0.5f}, pal::kWoodLight).At(0, 0.92f, 0);
    for (int i = 0; i < 4; ++i) {
        const float x = -0.975f + 0.65f * static_cast<float>(i);
        for (float y : {0.28f, 0.66f}) {
            cabinet.Box("Drawer", {0.58f, 0.32f, 0.02f}, pal::kWoodLight, 0.01f).At(x, y, -0.23f);
            cabinet.Sphere("Knob", 0.025f, pal::kBrass, 6).At(x, y, -0.25f);
        }
    }
}

void Sign(Kit& room) {
    Kit sign = room.Group("Sign", {0, 2.92f, lay::kBackZ - 0.06f});
    sign.Box("Plaque", {1.5f, 0.42f, 0.05f}, pal::kWoodDark, 0.04f);
    sign.Mesh("Key", props::SignKeyMesh(1.2f), Paint(pal::kGold))
        .At(-0.6f, 0, -0.06f)
        .Scale(1, 1, 1);
}

void Window(Kit& room) {
    Kit window = room.Group("Window", {-lay::kHalfWidth + 0.02f, 1.75f, 0.9f}, {0, 90, 0});
    window.Box("Frame", {1.5f, 1.1f, 0.08f}, pal::kWoodDark);
    window.Mesh("Pane", shapes::Box({1.36f, 0.96f, 0.02f}), Glow(pal::kSky)).At(0, 0, -0.03f);
    window.Box("Mullion", {0.05f, 1.0f, 0.06f}, pal::kWoodDark).At(0, 0, -0.04f);
    window.Box("Transom", {1.4f, 0.05f, 0.06f}, pal::kWoodDark).At(0, 0, -0.04f);
    window.Box("Sill", {1.6f, 0.06f, 0.2f}, pal::kWoodLight).At(0, -0.58f, -0.08f);
    props::Plant(window, "Plant", {-0.45f, -0.55f, -0.1f}, 0.3f);
}

void Lamps(Kit& room) {
    // The shades hang at head height over the counter, a little higher near the street.
    const float h = lay::kWallHeight;
    // The drop is the ceiling height less the wanted height, 5.8 - 2.45 = 3.35. As h is also the
    // hanging point, a change to kWallHeight alters the drop and leaves the shades where they are.
    props::PendantLamp(room, "LampLeft", {-1.1f, h, 1.4f}, h - 2.45f, pal::kShirtTeal);
    props::PendantLamp(room, "LampRight", {1.1f, h, 1.4f}, h - 2.45f, pal::kShirtTeal);
    props::PendantLamp(room, "LampFront", {-1.6f, h, -1.2f}, h - 2.6f, pal::kBrass);
}

void FrontCorner(Kit& room) {
    // A stool and a crate of umbrellas by the window; seen in the wide view.
    Kit stool = room.Group("Stool", {-2.7f, 0, -1.2f});
    stool.Cylinder("Seat", 0.22f, 0.06f, pal::kWoodLight, 12).At(0, 0.62f, 0);
    for (int i = 0; i < 3; ++i) {
        // 2.0944 is a third of a turn in radians, which spaces the three legs evenly on a circle
        // of 0.14 under the seat of 0.22.
        const float a = static_cast<float>(i) * 2.0944f;
        stool.Cylinder("Leg", 0.025f, 0.62f, pal::kWoodDark, 6)
            .At(std::sin(a) * 0.14f, 0.31f, std::cos(a) * 0.14f);
    }
    props::Plant(room, "FloorPlant", {-2.9f, 0, 2.7f}, 0.9f);
}

void Markers(Kit& room) {
    // Where the customer stands and the box is put down: seen only while the scene is authored.
    for (auto [name, at] :
         {std::pair{"CustomerMark", lay::kCustomerSpot}, std::pair{"BoxMark", lay::kBoxSpot}}) {
        Piece mark = room.Cylinder(name, 0.12f, 0.005f, pal::kShirtRed, 12);
        // A mark is 0.005 thick and centred 0.004 up, so its underside clears the surface by
        // 0.0015 and doesn't flicker against it.
        mark.At(at + Vec3{0, 0.004f, 0});
        mark.Object().AddComponent<PaxLib::EditorMarkController>();
    }
}

}  // namespace

void BuildShopRoom(Kit& room) {
    FloorAndWalls(room);
    Counter(room);
    BackCabinet(room);
    Pegboard(room);
    Shelves(room, -1.95f, true);
    Shelves(room, 1.95f, false);
    Sign(room);
    Window(room);
    Lamps(room);
    FrontCorner(room);
    Markers(room);
}

}  // namespace content
