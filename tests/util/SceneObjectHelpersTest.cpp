/*
 * Pins the exact results of small helpers laid over the engine: transforms and child trees,
 * delayed calls, vectors, enums, random picks, camera extents, text checks and renderer sizes.
 * Tests that need a scene build their own engine or headless host, so no objects pass from one
 * test to the next. Randomness is different: engine::Random is one global source, so a test
 * reseeds it wherever a result must repeat. Delays and deferred destruction only move on when the
 * host runs frames, which is why those tests step it by hand.
 */
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/host/headless/HeadlessHost.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "util/BehaviourExtensions.h"
#include "util/CameraExtensions.h"
#include "util/ListExtensions.h"
#include "util/SceneObjectExtensions.h"
#include "util/StringExtentions.h"
#include "util/UtilEnum.h"

namespace {

// Values run from 0 to 7 without a gap, so a value equals its position in the list and positions 1
// to 6 leave out exactly Result and End.
enum class Location { Result = 0, A, B, C, D, E, F, End = 7 };
// The hole at 3 and 4 makes the count, the positions and the values disagree, which the UtilEnum
// test relies on.
enum class Gappy { Zero = 0, One = 1, Two = 2, Five = 5 };
enum class Signed { Minus = -1, Zero = 0, One = 1 };

}  // namespace

// C++ cannot list an enum's members, so each enum spells them out here; a new enumerator must be
// added to its array too. The unnamed namespace is closed first because a specialization has to be
// declared in a scope enclosing PaxLib.
template <>
struct PaxLib::EnumValues<Location> {
    static constexpr std::array values{Location::Result, Location::A, Location::B, Location::C,
                                       Location::D,      Location::E, Location::F, Location::End};
};
template <>
struct PaxLib::EnumValues<Gappy> {
    static constexpr std::array values{Gappy::Zero, Gappy::One, Gappy::Two, Gappy::Five};
};
template <>
struct PaxLib::EnumValues<Signed> {
    static constexpr std::array values{Signed::Minus, Signed::Zero, Signed::One};
};

namespace {

using SOE = SceneObjectExtensions;

TEST(SceneObjectExtensions, OneAxisSettersKeepTheOtherAxes) {
    engine::Engine e;
    auto& o = e.CreateObject("o");
    o.GetNode().SetPosition({1, 2, 5});
    SOE::SetPosition(o, 7, 8);
    EXPECT_EQ(SOE::GetPosition(o), (engine::Vec3{7, 8, 5}));
    SOE::AddPosition(o, 1, 1);
    EXPECT_EQ(SOE::GetPosition(o), (engine::Vec3{8, 9, 5}));
    o.GetNode().SetLocalScale({1, 1, 4});
    SOE::SetLocalScale(o, 2, 3);
    EXPECT_EQ(SOE::GetLocalScale(o), (engine::Vec3{2, 3, 4}));
    // The object has no parent, so its local x equals the world x set above: 8 + 0.5 = 8.5.
    SOE::AddLocalPositionX(o, 0.5f);
    EXPECT_FLOAT_EQ(SOE::GetLocalPositionX(o), 8.5f);
    // Angles read back in the positive turn, -90 + 360 = 270; the tolerance allows for rounding on
    // the way.
    SOE::SetLocalEulerAngleZ(o, -90);
    EXPECT_NEAR(SOE::GetLocalEulerAngleZ(o), 270, 1e-3);
}

TEST(SceneObjectExtensions, HierarchyHelpers) {
    engine::HeadlessHost host;
    engine::Engine& e = host.GetEngine();
    auto& root = e.CreateObject("root");
    auto& a = e.CreateObject("a", &root);
    auto& a1 = e.CreateObject("a1", &a);
    auto& b = e.CreateObject("b", &root);
    SOE::SetLayerRecursively(root, 9);
    EXPECT_EQ(a1.Layer(), 9);
    EXPECT_EQ(b.Layer(), 9);

    struct Tagged : engine::Component {};
    root.AddComponent<Tagged>();
    a.AddComponent<Tagged>();
    a1.AddComponent<Tagged>();
    auto& bt = b.AddComponent<Tagged>();
    b.SetActive(false);
    // Of the four tagged objects, root is dropped as the starting point and b because it is
    // inactive. The order is parent before child: a, then a1.
    const auto found = SOE::GetComponentsInChildrenWithoutSelf<Tagged>(root);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(&found[0]->Owner(), &a);
    EXPECT_EQ(&found[1]->Owner(), &a1);
    (void)bt;

    SOE::RemoveAllChildren(root);
    EXPECT_EQ(root.GetNode().ChildCount(), 2u);  // still there until the frame ends
    host.RunFrame();
    EXPECT_EQ(root.GetNode().ChildCount(), 0u);
}

TEST(BehaviourExtensions, CallAfterFiresOnceOnTimeAndNeverAfterItsOwnerIsGone) {
    engine::HeadlessHost host;
    engine::Engine& e = host.GetEngine();
    auto& o = e.CreateObject("o");
    auto& c = o.AddComponent<engine::Component>();
    int fired = 0;
    BehaviourExtensions::CallAfter(c, 0.5f, [&] { ++fired; });
    // The host steps 60 frames a second, so 0.5 s is due on frame 30: nothing after 29 frames, one
    // call after the next.
    host.RunFrames(29);
    EXPECT_EQ(fired, 0);
    host.RunFrame();
    EXPECT_EQ(fired, 1);
    host.RunSeconds(1);
    EXPECT_EQ(fired, 1);

    // The owner is destroyed 0.2 s into the 0.5 s wait, so the pending call must be dropped and
    // the count stays at 1.
    BehaviourExtensions::CallAfter(c, 0.5f, [&] { ++fired; });
    host.RunSeconds(0.2);
    e.Destroy(o);
    host.RunSeconds(1);
    EXPECT_EQ(fired, 1);
}

TEST(ListExtensions, ShortcutsAndShuffle) {
    std::vector<int> v{1, 2, 3};
    EXPECT_EQ(ListExtensions::Front(v), 1);
    EXPECT_EQ(ListExtensions::Last(v), 3);
    // Shift takes from the front and Pop from the back, leaving {2}; Unshift then puts 9 in front.
    EXPECT_EQ(ListExtensions::Shift(v), 1);
    EXPECT_EQ(ListExtensions::Pop(v), 3);
    ListExtensions::Unshift(v, 9);
    EXPECT_EQ(v, (std::vector<int>{9, 2}));
    std::vector<int> empty;
    EXPECT_THROW(ListExtensions::Front(empty), std::out_of_range);
    EXPECT_THROW(ListExtensions::Pop(empty), std::out_of_range);
    EXPECT_THROW(ListExtensions::RandomOne(empty), std::out_of_range);

    std::vector<int> one{4};
    // Shuffle works in place and returns its own argument, so calls can be chained. Unlike the
    // element getters, it accepts an empty list.
    EXPECT_EQ(&ListExtensions::Shuffle(empty), &empty);
    EXPECT_EQ(ListExtensions::Shuffle(one), std::vector<int>{4});

    // Shuffle draws its swaps from the global source: a seed reproduces it, and it is a
    // permutation.
    std::vector<int> a{0, 1, 2, 3, 4, 5, 6, 7}, b = a;
    engine::Random::InitState(11);
    ListExtensions::Shuffle(a);
    engine::Random::InitState(11);
    ListExtensions::Shuffle(b);
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::set<int>(a.begin(), a.end()).size(), 8u);
}

TEST(UtilEnum, RandomPicksWithinListPositions) {
    std::set<Location> all, inner;
    // This loop runs on whatever state the global source has. With 2000 draws over 8 values, the
    // chance of missing one is negligible, so the exact set sizes below hold without a seed.
    for (int i = 0; i < 2000; ++i) {
        all.insert(PaxLib::UtilEnum::Random<Location>());
        // Both bounds are inclusive: 1 to 6 yields six different values.
        inner.insert(PaxLib::UtilEnum::Random<Location>(1, 6));
    }
    EXPECT_EQ(all.size(), 8u);  // the last value included
    EXPECT_EQ(inner.size(), 6u);
    EXPECT_FALSE(inner.count(Location::Result));
    EXPECT_FALSE(inner.count(Location::End));
    // Positions end at 7, so a start of 8 leaves nothing to pick from and throws.
    EXPECT_THROW(PaxLib::UtilEnum::Random<Location>(8), std::invalid_argument);

    // Negative values sort last as unsigned numbers: position 0 is Zero.
    for (int i = 0; i < 200; ++i) EXPECT_NE(PaxLib::UtilEnum::Random<Signed>(0, 1), Signed::Minus);

    // The picks come from the global source alone: a seed reproduces them.
    auto Picks = [] {
        engine::Random::InitState(5);
        std::vector<Location> picks;
        for (int i = 0; i < 32; ++i) picks.push_back(PaxLib::UtilEnum::Random<Location>());
        return picks;
    };
    // Each call reseeds first, so the two sides match whichever is evaluated first.
    EXPECT_EQ(Picks(), Picks());

    // The length counts the listed members, 4, not the highest value plus one, which would be 6.
    EXPECT_EQ(PaxLib::UtilEnum::GetLength<Gappy>(), 4);
    // Five is left out although EnumValues lists it, because it lies beyond the gap.
    EXPECT_EQ(PaxLib::UtilEnum::GetList<Gappy>(0),
              (std::vector<Gappy>{Gappy::Zero, Gappy::One, Gappy::Two}));
    // Exist goes by value, not position: position 3 holds Five, yet the value 3 belongs to no
    // member.
    EXPECT_TRUE(PaxLib::UtilEnum::Exist<Gappy>(5));
    EXPECT_FALSE(PaxLib::UtilEnum::Exist<Gappy>(3));
    // Cast does not check membership. The result is still well defined, since a scoped enum is
    // backed by int and can hold 3.
    EXPECT_EQ(static_cast<int>(PaxLib::UtilEnum::Cast<Gappy>(3)), 3);
}

TEST(UtilRandom, FlgIsAFairCoin) {
    engine::Random::InitState(3);
    int heads = 0;
    for (int i = 0; i < 10000; ++i) heads += PaxLib::UtilRandom::Flg() ? 1 : 0;
    // For a fair coin the standard deviation over 10000 flips is 50, so 250 allows five of them;
    // the seed keeps the outcome the same on each run.
    EXPECT_NEAR(heads, 5000, 250);
}

TEST(CameraExtensions, VisibleExtentOfAnOrthographicCamera) {
    engine::Camera cam;
    cam.orthographic = true;
    // The orthographic size is half the visible height: 2 * 5 = 10 high, and 10 * 0.5 aspect = 5
    // wide.
    cam.orthographicSize = 5;
    cam.SetAspect(0.5f);
    EXPECT_FLOAT_EQ(CameraExtensions::GetVisibleWidth(cam), 5);
    EXPECT_FLOAT_EQ(CameraExtensions::GetVisibleWidthHalf(cam), 2.5f);
    EXPECT_FLOAT_EQ(CameraExtensions::GetVisibleHeight(cam), 10);
    EXPECT_FLOAT_EQ(CameraExtensions::GetVisibleHeightHalf(cam), 5);
}

struct TextCase {
    const char* text;
    bool accepted;
};

class OnlyAlphanumeric : public ::testing::TestWithParam<TextCase> {};

// The text is streamed into the failure message because the table entries have no names of their
// own.
TEST_P(OnlyAlphanumeric, Accepts) {
    EXPECT_EQ(StringExtentions::IsOnlyAlphanumeric(GetParam().text), GetParam().accepted)
        << GetParam().text;
}

// More than letters and digits passes: spaces, tabs, newlines, Unicode spaces and much punctuation
// do too. Empty text, control characters, accented letters and the ASCII characters between Z and
// the backtick are refused. The last two entries are malformed UTF-8: a lead byte without its
// continuation, and an overlong form of the slash. The literal before "break" is split because a
// hex escape would otherwise swallow the b as another digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, OnlyAlphanumeric,
    ::testing::Values(TextCase{"Hello World!", true}, TextCase{"", false},
                      TextCase{"snake_case", false}, TextCase{"a[b]", false},
                      TextCase{"back\\slash", false}, TextCase{"caret^", false},
                      TextCase{"it's-`ok`{~}", true}, TextCase{"tab\tand\nline", true},
                      TextCase{"bell\a", false}, TextCase{"caf\xC3\xA9!", false},
                      TextCase{"no\xC2\xA0"
                               "break",
                               true},  // U+00A0
                      TextCase{"ideo\xE3\x80\x80"
                               "space",
                               true},  // U+3000
                      TextCase{"bad\xC3"
                               "x",
                               false},
                      TextCase{"over\xC0\xAFlong", false}));

}  // namespace

namespace {

TEST(SceneObjectExtensionsBounds, OnlyTheObjectsOwnRendererIsMeasured) {
    engine::Engine e;
    auto& parent = e.CreateObject("parent");
    auto& child = e.CreateObject("child", &parent);
    child.AddComponent<engine::MeshRenderer>(engine::MeshBuilder::Box({2, 3, 4}));
    child.GetNode().SetLocalPosition({1, 0, 0});
    // The parent has no renderer, so it measures zero even though its child has a box.
    EXPECT_EQ(SceneObjectExtensions::GetBoundsSize(parent), engine::Vec3{});
    EXPECT_EQ(SceneObjectExtensions::GetBoundsCenter(parent), engine::Vec3{});
    // Bounds are in world space, so the parent's scale reaches the child: width 2 * 2 = 4, centre
    // 1 * 2 = 2, height unchanged at 3.
    parent.GetNode().SetLocalScale({2, 1, 1});
    const engine::Vec3 size = SceneObjectExtensions::GetBoundsSize(child);
    EXPECT_FLOAT_EQ(size.x, 4);
    EXPECT_FLOAT_EQ(size.y, 3);
    EXPECT_FLOAT_EQ(SceneObjectExtensions::GetBoundsCenter(child).x, 2);
}

TEST(SceneObjectExtensionsBounds, SpriteSizesComeFromTheOwnSpriteRenderer) {
    engine::Engine e;
    auto& o = e.CreateObject("sprite");
    EXPECT_EQ(SceneObjectExtensions::GetSpriteBoundsSize(o), engine::Vec2{});
    SceneObjectExtensions::SetSpriteSizeX(o, 3);  // nothing to size
    // 20 by 10 pixels at 10 pixels per unit gives a sprite of 2 by 1 units.
    auto sprite =
        engine::Sprite::FromTexture(engine::Texture::Solid(20, 10, engine::Color::White()), 10);
    auto& r = o.AddComponent<engine::SpriteRenderer>(sprite);
    r.drawMode = engine::SpriteRenderer::DrawMode::Sliced;
    EXPECT_FLOAT_EQ(SceneObjectExtensions::GetOriginWidth(o), 2);
    EXPECT_FLOAT_EQ(SceneObjectExtensions::GetOriginHeight(o), 1);
    // Scale enters the bounds, 2 * 2 = 4, but not the origin size.
    o.GetNode().SetLocalScale({2, 2, 1});
    EXPECT_FLOAT_EQ(SceneObjectExtensions::GetSpriteBoundsWidth(o), 4);
    // The axis not being set takes its scaled size: the height becomes 1 * 2 = 2 here, and setting
    // the height next turns the width into 5 * 2 = 10.
    SceneObjectExtensions::SetSpriteSizeX(o, 5);
    EXPECT_EQ(SceneObjectExtensions::GetSpriteOriginSize(o), (engine::Vec2{5, 2}));
    SceneObjectExtensions::SetSpriteSizeY(o, 3);
    EXPECT_EQ(SceneObjectExtensions::GetSpriteOriginSize(o), (engine::Vec2{10, 3}));
}

}  // namespace
