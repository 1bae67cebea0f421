/*
 * Assembles the shop owner, with all the caps and worn tops already in place and all but the first
 * cap hidden. BuildOwner creates the root inactive, adds controller and animator, fills in body,
 * arms, caps and tops, and switches the root on last. Along the way it gives the controller the
 * face renderer, a function that makes beard meshes, and lists of cap and top objects whose
 * positions follow the catalogue numbers. TopMesh shapes the garments around the same Build as the
 * body, so they fit it.
 */
#include "content/characters/Owner.h"

#include <array>

#include "content/characters/CharacterAnimations.h"
#include "content/characters/CharacterKit.h"
#include "content/characters/Hats.h"
#include "content/kit/MeshAssembly.h"
#include "content/kit/ShopPalette.h"
#include "engine/anim/Animator.h"
#include "engine/render/MeshBuilder.h"

namespace content {

using engine::Vec3;
namespace mb = engine::MeshBuilder;
namespace ch = character;
using hats::Hat;

namespace {

// One cap: its shape and its two colours. Its place in kCaps fixes its number, since entry i
// becomes cap i + 1, so reordering the rows would change which cap a number means.
struct CapLook {
    Hat hat;
    engine::Color cloth, trim;
};

// Caps 1-10 in catalogue order; 9 and 10 are the rare ones.
constexpr std::array<CapLook, 10> kCaps = {{
    {Hat::FlatCap, shop_palette::kSlate, shop_palette::kCharcoal},
    {Hat::Baseball, shop_palette::kShirtRed, shop_palette::kShirtCream},
    {Hat::Beanie, shop_palette::kShirtMustard, shop_palette::kShirtCream},
    {Hat::Bucket, shop_palette::kShirtOlive, shop_palette::kKhaki},
    {Hat::TopHat, shop_palette::kCharcoal, shop_palette::kBurgundy},
    {Hat::Cowboy, shop_palette::kLeather, shop_palette::kWoodWalnut},
    {Hat::Bowler, shop_palette::kCharcoal, shop_palette::kInk},
    {Hat::Bandana, shop_palette::kRugRed, shop_palette::kRugRed},
    {Hat::Crown, shop_palette::kGold, shop_palette::kBoxRed},
    {Hat::Wizard, shop_palette::kNavy, shop_palette::kGold},
}};

// The worn tops, 7-10, over the torso; sub-mesh 0 is the garment, 1 its buttons and trim.
std::shared_ptr<engine::Mesh> TopMesh(int id, const ch::Build& b) {
    MeshAssembly a;
    const float torsoH = b.shoulderY - b.torsoBottom;
    // The same centre as the torso box in BodyMesh: 1.04 for the regular build, where the torso
    // spans 0.78 to 1.30.
    const float midY = b.torsoBottom + torsoH / 2 + 0.02f;
    const float front = b.torsoDepth / 2;
    // A garment over the torso, open down the front in a V: the shell without its front face,
    // and two front panels leaning apart towards the collar.
    auto openFront = [&](float grow, float extraHeight) {
        // `grow` is shared by both sides, so 0.035 puts the cloth 0.0175 outside the torso; at
        // zero the two surfaces would coincide. The torso box is torsoH + 0.04 high, so an
        // extraHeight below 0.04 gives a garment shorter than it, as for the vest, and 0.06 a
        // longer one.
        const Vec3 size{b.torsoWidth + grow, torsoH + extraHeight, b.torsoDepth + grow};
        // `half` is copied into the test, which drops the triangles within 0.02 of the front so
        // that the shirt shows through the opening.
        a.Add(mb::RoundedBox(size, 0.1f, 2), 0, {0, midY - 0.01f, 0}, {}, {1, 1, 1},
              [half = size.z / 2](Vec3 c) { return c.z < half - 0.02f; });
        for (int side : {-1, 1})
            a.Add(mb::Box({size.x / 2 - 0.02f, size.y - 0.08f, 0.02f}), 0,
                  {side * (size.x / 4 + 0.02f), midY - 0.03f, size.z / 2 - 0.01f},
                  {0, 0, side * -7.0f});
    };
    switch (id) {
        case 7:  // leather apron
            // For the regular build the apron spans 0.51 to 1.29, from the thighs nearly to the
            // top of the torso.
            a.Add(mb::RoundedBox({b.torsoWidth * 0.8f, 0.78f, 0.03f}, 0.012f, 2), 0,
                  {0, b.torsoBottom + 0.12f, front + 0.025f});
            a.Add(mb::RoundedBox({0.18f, 0.1f, 0.02f}, 0.008f, 2), 0,
                  {0, b.torsoBottom + 0.02f, front + 0.05f});
            for (int side : {-1, 1}) {
                a.Add(mb::Box({0.03f, 0.28f, 0.02f}), 0,
                      {side * 0.09f, b.shoulderY - 0.02f, front + 0.0f}, {0, 0, side * -18.0f});
                a.Add(mb::Sphere(0.016f, 6, 4), 1,
                      {side * 0.12f, b.torsoBottom + 0.46f, front + 0.045f});
            }
            break;
        case 8:  // knitted vest
            openFront(0.035f, -0.02f);
            for (int i = 0; i < 3; ++i)
                a.Add(mb::Sphere(0.016f, 6, 4), 1,
                      {0, b.torsoBottom + 0.06f + 0.08f * static_cast<float>(i), front + 0.04f});
            break;
        case 9:  // overalls: a bib and straps
            a.Add(mb::RoundedBox({b.torsoWidth * 0.62f, torsoH * 0.6f, 0.03f}, 0.012f, 2), 0,
                  {0, b.torsoBottom + torsoH * 0.3f, front + 0.015f});
            a.Add(mb::RoundedBox({b.torsoWidth * 0.94f, 0.22f, b.torsoDepth * 0.98f}, 0.07f, 2), 0,
                  {0, b.torsoBottom + 0.02f, 0});
            for (int side : {-1, 1}) {
                a.Add(mb::Box({0.045f, 0.03f, b.torsoDepth + 0.04f}), 0,
                      {side * 0.1f, b.shoulderY + 0.02f, 0});
                // For the regular build this strap spans about 1.05 to 1.26 and the bib ends at
                // 1.07, so the two overlap. The button at 1.06 covers the joint.
                a.Add(mb::Box({0.045f, torsoH * 0.45f, 0.02f}), 0,
                      {side * 0.1f, b.shoulderY - torsoH * 0.22f, front + 0.015f});
                a.Add(mb::Sphere(0.02f, 6, 4), 1,
                      {side * 0.1f, b.torsoBottom + torsoH * 0.58f, front + 0.035f});
            }
            break;
        case 10:  // royal jacket with gold trim
            openFront(0.05f, 0.06f);
            for (int side : {-1, 1}) {
                a.Add(mb::Box({0.025f, torsoH * 0.85f, 0.02f}), 1,
                      {side * 0.06f, midY - 0.07f, front + 0.03f});
                a.Add(mb::RoundedBox({0.14f, 0.03f, 0.12f}, 0.01f, 2), 1,
                      {side * (b.torsoWidth / 2 + 0.01f), b.shoulderY + 0.03f, 0});
                for (int i = 0; i < 3; ++i)
                    a.Add(mb::Sphere(0.017f, 6, 4), 1,
                          {side * 0.1f, b.torsoBottom + 0.1f + 0.1f * static_cast<float>(i),
                           front + 0.035f});
            }
            break;
        // Any other number yields a mesh without parts; BuildOwner asks only for 7 to 10.
        default:
            break;
    }
    return a.Build("Top" + std::to_string(id), true, 2);
}

struct TopLook {
    engine::Color cloth, trim;
};

// Entry 0 belongs to top 7, so the order must follow the cases in TopMesh.
constexpr std::array<TopLook, 4> kWornTops = {{
    {shop_palette::kApron, shop_palette::kBrass},
    {shop_palette::kShirtMustard, shop_palette::kWoodDark},
    {shop_palette::kDenim, shop_palette::kBrass},
    {shop_palette::kBurgundy, shop_palette::kGold},
}};

}  // namespace

// Places the owner under `shop` at the given point, turned by `yaw` about the vertical axis. The
// returned controller is a component of the new root and is usable only as long as that object
// exists.
OwnerController& BuildOwner(Kit& shop, Vec3 at, float yaw) {
    const ch::Build build = ch::Regular();
    Kit owner = shop.Group("Owner", at, {0, yaw, 0});
    engine::SceneObject& root = owner.Root();
    // Built inactive: the animator enters its first state when it becomes active, and its clips
    // find the nodes they move ("Model/ArmL") only if those exist by then.
    root.SetActive(false);
    auto& controller = root.AddComponent<OwnerController>();
    root.AddComponent<engine::Animator>(OwnerAnimator());

    Kit model = owner.Group("Model");

    // The body wears instances of its own: the sleeves and hands share them, so a new top
    // colour or skin colour reaches the arms too.
    const auto skin = NewPaint(shop_palette::kSkinWarm, "OwnerSkin");
    const auto top = NewPaint(shop_palette::kShirtSky, "OwnerTop");
    const auto hair = NewPaint(shop_palette::kHairBrown, "OwnerHair");
    std::vector<std::shared_ptr<engine::Material>> slots(ch::kSlotCount);
    slots[ch::kSkin] = skin;
    slots[ch::kWear] = top;
    slots[ch::kPants] = NewPaint(shop_palette::kCharcoal, "OwnerTrousers");
    slots[ch::kHair] = hair;
    slots[ch::kEyes] = Paint(shop_palette::kEye);
    slots[ch::kShoes] = Paint(shop_palette::kShoe);
    slots[ch::kCheeks] = Paint(shop_palette::kCheek);

    // The clean-shaven face now, every other beard when it is first worn.
    controller.MakeBeardMesh = [build](size_t beard) -> std::shared_ptr<const engine::Mesh> {
        // `build` is captured by value because the controller calls this after BuildOwner has
        // returned. The number is cast straight to the enum, so 0 is the bare face and 9 the
        // wizard's beard, and the order of Beard must not change.
        return ch::BodyMesh(build,
                            {.hair = ch::Hair::Crop, .beard = static_cast<ch::Beard>(beard)});
    };
    // The function above and this size have to be in place before BeardMesh(0) is called on the
    // next line.
    controller.BeardsMeshes.resize(ch::kBeardCount);
    engine::SceneObject& body = model.Mesh("Body", controller.BeardMesh(0), nullptr);
    auto& face = *body.GetComponent<engine::MeshRenderer>();
    // The materials belong to the renderer, not the mesh. Every beard mesh has the same kSlotCount
    // slots, so this list stays valid when the mesh is swapped.
    face.SetMaterials(slots);
    controller.FaceRenderer = &face;

    const auto arm = ch::ArmMesh(build, true);
    for (bool left : {true, false}) {
        Piece a = model.Mesh(left ? "ArmL" : "ArmR", arm, nullptr);
        a.At(ch::ShoulderPivot(build, left)).Turn(-10, 0, 0);
        // The order follows ArmMesh with a sleeve slot: the sleeve first, then the hand.
        a.Renderer()->SetMaterials({top, skin});
    }

    // The group sits at the head's centre, where hat meshes have their origin, so no cap needs an
    // offset of its own.
    Kit caps = model.Group("Caps", {0, build.HeadY(), 0});
    for (size_t i = 0; i < kCaps.size(); ++i) {
        const CapLook& look = kCaps[i];
        Piece cap =
            caps.Mesh("Cap" + std::to_string(i + 1), hats::HatMesh(look.hat, build.headRadius),
                      std::vector{Paint(look.cloth), Paint(look.trim)});
        // Only cap 1 starts visible; the others exist but stay hidden until chosen.
        if (i > 0) cap.Hidden();
        controller.CapsObjects.push_back(&cap.Object());
    }

    // Tops 1-6 are colours of the shirt itself and have no object.
    controller.TopsObjects.resize(6);
    // The six empty entries before these keep the positions in step with the numbers: top 7 lands
    // at index 6, top 10 at index 9.
    for (int id = 7; id <= 10; ++id) {
        const TopLook& look = kWornTops[static_cast<size_t>(id - 7)];
        Piece worn = model.Mesh("Top" + std::to_string(id), TopMesh(id, build),
                                std::vector{Paint(look.cloth), Paint(look.trim)});
        worn.Hidden();
        controller.TopsObjects.push_back(&worn.Object());
    }

    // Has to stay after the last part is added, or the animator would start without some of its
    // nodes.
    root.SetActive(true);
    return controller;
}

}  // namespace content
