/*
 * Registers the customer templates and builds each one from a row of data.
 * RegisterCustomerTemplates ties a path to a callback over one Look, and BuildCustomer turns that
 * Look into a root with controller and animator, and below it a model of body, arms and an
 * optional ponytail and hat. The controller is handed both the colours to choose from and the
 * renderers they belong to. A further customer of this kind needs only another row in Looks.
 */
#include "content/characters/Customers.h"

#include <optional>
#include <string>
#include <vector>

#include "content/characters/CharacterAnimations.h"
#include "content/characters/CharacterKit.h"
#include "content/characters/Hats.h"
#include "content/kit/Kit.h"
#include "content/kit/ShopPalette.h"
#include "content/ui/Popups.h"
#include "engine/anim/Animator.h"
#include "shop/CustomerController.h"
#include "shop/RandomColorController.h"

namespace content {

using engine::Color;
using engine::Vec3;
namespace ch = character;

namespace {

// Hair that is an object of its own, added to whatever hair the body mesh already has, so that a
// clip can move it.
enum class HairPiece { None, Ponytail };

// What one customer template looks like; the colours are drawn when a copy first appears.
struct Look {
    // The last part of the template's path: "man1" is registered as "Customers/man1".
    const char* name;
    ch::Build build;
    ch::Face face;
    HairPiece piece = HairPiece::None;
    std::optional<hats::Hat> hat;
    // Must hold at least one colour when `hat` is set, because BuildCustomer takes front() as the
    // first cloth colour. It stays empty for a bare head.
    std::vector<Color> hatColors;
};

std::vector<std::shared_ptr<engine::Material>> Paints(std::initializer_list<Color> colors) {
    std::vector<std::shared_ptr<engine::Material>> out;
    for (Color c : colors) out.push_back(Paint(c));
    return out;
}

void BuildCustomer(engine::SceneObject& root, const Look& look) {
    engine::Engine& e = root.GetEngine();
    Kit customer(e, root);
    auto& controller = root.AddComponent<CustomerController>();
    root.AddComponent<engine::Animator>(CustomerAnimator());
    // A template is only ever copied; the handle is not const so that a scene may also point it
    // at a live object.
    if (const engine::SceneObject* popup = e.LoadTemplate(kThanksPopupPath))
        controller.TemplateThanksPopupTextObject = const_cast<engine::SceneObject*>(popup);

    controller.SkinMaterials =
        Paints({shop_palette::kSkinLight, shop_palette::kSkinWarm, shop_palette::kSkinTan,
                shop_palette::kSkinBrown, shop_palette::kSkinDeep});
    controller.HairMaterials =
        Paints({shop_palette::kHairBlack, shop_palette::kHairBrown, shop_palette::kHairChestnut,
                shop_palette::kHairBlonde, shop_palette::kHairGinger, shop_palette::kHairGrey});
    controller.WearMaterials =
        Paints({shop_palette::kShirtRed, shop_palette::kShirtMustard, shop_palette::kShirtTeal,
                shop_palette::kShirtLilac, shop_palette::kShirtCoral, shop_palette::kShirtOlive,
                shop_palette::kShirtCream, shop_palette::kShirtSky});
    // A skirt is painted through the pants slot, so its colours come from this list too, with a
    // choice of their own.
    controller.PantsMaterials = look.build.skirt
                                    ? Paints({shop_palette::kPlum, shop_palette::kDenim,
                                              shop_palette::kCharcoal, shop_palette::kRugRed})
                                    : Paints({shop_palette::kDenim, shop_palette::kKhaki,
                                              shop_palette::kCharcoal, shop_palette::kCorduroy});

    // The clips find their nodes by path below the root, so this name and those of the arms and
    // ponytail must stay as they are, or the parts stop moving.
    Kit model = customer.Group("Model");
    // Filling every slot first leaves none without a material. Eyes, shoes and cheeks then get
    // their fixed colours; skin, wear, pants and hair keep this one only until the customer is
    // dressed.
    std::vector<std::shared_ptr<engine::Material>> slots(ch::kSlotCount,
                                                         Paint(shop_palette::kSkinWarm));
    slots[ch::kEyes] = Paint(shop_palette::kEye);
    slots[ch::kShoes] = Paint(shop_palette::kShoe);
    slots[ch::kCheeks] = Paint(shop_palette::kCheek);
    Piece body = model.Mesh("Body", ch::BodyMesh(look.build, look.face), slots);
    controller._mBodyRenderer = body.Renderer();

    // One mesh serves both sides, since only the pivot differs. With `false` the hand shares the
    // arm's sub-mesh, so a single skin material covers both.
    const auto arm = ch::ArmMesh(look.build, false);
    for (bool left : {true, false}) {
        Piece a = model.Mesh(left ? "ArmL" : "ArmR", arm, Paint(shop_palette::kSkinWarm));
        a.At(ch::ShoulderPivot(look.build, left));
        // The arms are not slots of the body mesh, so their renderers are listed separately for
        // the skin colour.
        controller._mOtherSkinRenderers.push_back(a.Renderer());
    }

    switch (look.piece) {
        case HairPiece::None:
            break;
        case HairPiece::Ponytail: {
            Piece tail =
                model.Mesh("Ponytail", ch::PonytailMesh(), Paint(shop_palette::kHairBrown));
            tail.At(ch::PonytailPivot(look.build));
            // Listed for the same reason as the arms: the body's hair slot does not reach this
            // object.
            controller._mHairRenderers.push_back(tail.Renderer());
            break;
        }
    }

    if (look.hat) {
        Piece hat = model.Mesh(
            "Hat", hats::HatMesh(*look.hat, look.build.headRadius),
            std::vector{Paint(look.hatColors.front()), Paint(shop_palette::kShirtCream)});
        // Hat meshes have the head's centre at their origin, so raising the hat by HeadY (1.52 for
        // the regular build) is enough to seat it.
        hat.At(0, look.build.HeadY(), 0);
        // The cloth colour has its own component, apart from the palettes of the customer's
        // controller. The template itself shows the first colour of the list.
        auto& colours = hat.Object().AddComponent<RandomColorController>();
        colours._mRenderers = {hat.Renderer()};
        colours._mColors = look.hatColors;
    }
}

// Built on the first call and kept until the program ends. The registered callbacks hold
// references to the elements, so the list must not be returned by value or changed later.
const std::vector<Look>& Looks() {
    static const std::vector<Look> looks = [] {
        std::vector<Look> v;
        v.push_back({"man1",
                     ch::Regular(),
                     {.hair = ch::Hair::Crop},
                     HairPiece::None,
                     hats::Hat::Baseball,
                     {shop_palette::kShirtRed, shop_palette::kBoxBlue, shop_palette::kShirtOlive,
                      shop_palette::kBoxYellow}});
        v.push_back({"man2",
                     ch::Round(),
                     {.hair = ch::Hair::Bald, .beard = ch::Beard::Moustache, .glasses = true},
                     HairPiece::None,
                     std::nullopt,
                     {}});
        // Spiky hair stands up through any hat: this one goes bare-headed.
        v.push_back(
            {"man3", ch::Tall(), {.hair = ch::Hair::Spiky}, HairPiece::None, std::nullopt, {}});
        v.push_back({"woman1",
                     ch::Slim(),
                     {.hair = ch::Hair::Crop, .cheeks = true},
                     HairPiece::Ponytail,
                     std::nullopt,
                     {}});
        ch::Build skirted = ch::Regular();
        skirted.skirt = true;
        // Narrowing the torso also narrows what is derived from it: the skirt's base radius
        // becomes 0.38 and the shoulder pivots move in to x = 0.235.
        skirted.torsoWidth = 0.4f;
        v.push_back({"woman2",
                     skirted,
                     {.hair = ch::Hair::Bob, .cheeks = true},
                     HairPiece::None,
                     hats::Hat::Beret,
                     {shop_palette::kBoxRed, shop_palette::kNavy, shop_palette::kShirtMustard}});
        ch::Build roundSkirt = ch::Round();
        roundSkirt.skirt = true;
        v.push_back({"woman3",
                     roundSkirt,
                     {.hair = ch::Hair::Long, .cheeks = true, .glasses = true},
                     HairPiece::None,
                     hats::Hat::SunHat,
                     {shop_palette::kShirtCream, shop_palette::kBlush, shop_palette::kSky}});
        return v;
    }();
    return looks;
}

}  // namespace

void RegisterCustomerTemplates(engine::Engine& e) {
    // Done first because BuildCustomer loads the thanks popup by its path. If that load gives
    // null, the controller's popup field is simply left unset.
    RegisterPopupTemplates(e);
    for (const Look& look : Looks())
        e.RegisterTemplate(std::string("Customers/") + look.name,
                           [&look](engine::SceneObject& root) { BuildCustomer(root, look); });
}

}  // namespace content
