/*
 * Checks the key a player slides into a lock: how its parts are laid out and cut, how touches move
 * it between two limits, when a released touch opens or closes the lock, and which skin it wears.
 * It also follows the copy of the key shown in the door, which repeats the slide and the turn
 * until it is handed over. The rig builds key, lock and door together; a test sets stored values
 * and anchors before building, then runs frames wherever a result appears only over time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>

#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/storage/Prefs.h"
#include "lockkey/CylinderController.h"
#include "lockkey/LockKeyRig.h"
#include "progress/SkinTypes.h"
#include "progress/UserDataHelper.h"
#include "support/FreshStore.h"

namespace {

using SOE = SceneObjectExtensions;

class KeyControllerTest : public FreshStore {
protected:
    LockKeyRig rig;

    float KeyX() const { return SOE::GetLocalPositionX(rig.key->Owner()); }
    // Leaves the touch open, so a test can go on with further moves or end it itself. The height
    // changes along with x to show that only sideways motion counts.
    void Drag(float fromX, std::initializer_list<float> toX) {
        rig.key->TouchStart({fromX, 700, 0});
        for (float x : toX) rig.key->TouchMove({x, 700 + x, 0});
    }
};

TEST_F(KeyControllerTest, WithoutPartsTheEdgeStandsAtTheStartMarker) {
    rig.Build(1, 0);
    EXPECT_FLOAT_EQ(SOE::GetLocalPositionX(*rig.key->_mEdgeObject),
                    SOE::GetLocalPositionX(*rig.key->_mKeyPartStartPositionObject));
    // With no parts in the row, the width is that of the edge alone.
    EXPECT_FLOAT_EQ(rig.key->Width(), SOE::GetBoundsSize(*rig.key->_mEdgeObject).x);
}

TEST_F(KeyControllerTest, PartsStandSideBySideAfterTheMarkerAndTheEdgeClosesTheRow) {
    rig.Build(4, 7);
    const float s = SOE::GetLocalPositionX(*rig.key->_mKeyPartStartPositionObject);
    const auto parts = rig.key->KeyParts();
    ASSERT_EQ(parts.size(), 7u);
    const float d = LockController::kPinSpacing;
    for (size_t i = 0; i < parts.size(); ++i)
        EXPECT_NEAR(SOE::GetLocalPositionX(parts[i]->Owner()),
                    s + (static_cast<float>(i) + 0.5f) * d, 1e-5);
    // Part centres lie at half steps, the seventh at 6.5 spacings, so the edge takes the place an
    // eighth part would have.
    EXPECT_NEAR(SOE::GetLocalPositionX(*rig.key->_mEdgeObject), s + 7.5f * d, 1e-5);
    EXPECT_NEAR(rig.key->Width(), 7 * d + SOE::GetBoundsSize(*rig.key->_mEdgeObject).x, 1e-5);
    // The two limits lie exactly one key width apart, and a new key starts at the lower one, where
    // nothing has been moved yet.
    EXPECT_FLOAT_EQ(rig.key->MinMove(), rig.key->MaxMove() - rig.key->Width());
    EXPECT_FLOAT_EQ(KeyX(), rig.key->MinMove());
    EXPECT_EQ(rig.key->MoveAmount(), 0);
}

TEST_F(KeyControllerTest, ADragMovesThreeThousandthsPerPixelAndStopsAtTheEnds) {
    rig.Build(3, 8);
    const float start = KeyX();
    // From 200 to 300 is 100 pixels, and 100 * 0.003 = 0.3.
    Drag(200, {250, 300});
    EXPECT_NEAR(KeyX(), start + 0.3f, 1e-5);
    EXPECT_NEAR(rig.key->MoveAmount(), 0.3f, 1e-5);
    rig.key->TouchMove({200, 0, 0});  // back where it began, whatever the vertical motion
    EXPECT_NEAR(KeyX(), start, 1e-5);
    // Moves far beyond either end must be held at the limits; at the upper one the amount moved
    // equals the whole width.
    rig.key->TouchMove({-5000, 0, 0});
    EXPECT_FLOAT_EQ(KeyX(), rig.key->MinMove());
    rig.key->TouchMove({5000, 0, 0});
    EXPECT_FLOAT_EQ(KeyX(), rig.key->MaxMove());
    EXPECT_FLOAT_EQ(rig.key->MoveAmount(), rig.key->Width());
}

TEST_F(KeyControllerTest, TouchesDoNothingOnceTheLockBeginsToOpen) {
    rig.Build(3, 8);
    rig.SlideTo(rig.key->CorrectPositionX());
    rig.host.RunFrame();
    const float x = KeyX();
    // No frame runs between this call and the touches, so the key must ignore them from the call
    // itself and not only once the lock has visibly turned. The drag would otherwise ask for 400 *
    // 0.003 = 1.2.
    rig.lock->QuarterOpen(0.1f);
    rig.key->TouchStart({0, 0, 0});
    rig.key->TouchMove({400, 0, 0});
    rig.key->TouchEnd({400, 0, 0});
    EXPECT_FLOAT_EQ(KeyX(), x);
    rig.host.RunSeconds(0.3);
    // The turn still reaches its quarter, so the ignored release did not close the lock either.
    EXPECT_NEAR(rig.lock->RotationObject()->GetNode().EulerAngles().x, 90, 1e-3);
}

TEST_F(KeyControllerTest, CutsAreTwentiethsDeepExceptOnABonusStage) {
    rig.Build(10, 40);
    std::set<int> steps;
    for (KeyPartController* p : rig.key->KeyParts()) {
        const float k = p->Depth() / KeyPartController::kDepthStep;
        // Dividing by the step must give a whole number, up to float error, before it is rounded
        // into the set.
        EXPECT_NEAR(k, std::round(k), 1e-5);
        steps.insert(static_cast<int>(std::round(k)));
    }
    // Zero is missing from the set: outside a bonus stage every part has a cut, and forty parts
    // are enough to show all three depths.
    EXPECT_EQ(steps, (std::set<int>{1, 2, 3}));

    // Put together by hand because the bonus flag is the last argument of the key's own setup. The
    // lock is set up first, since the key is given it.
    LockKeyRig bonus;
    engine::SceneObject& k =
        bonus.e.Instantiate(*bonus.e.LoadTemplate(content::kKeyTemplatePaths[0]));
    k.SetParent(bonus.keyAnchor, false);
    engine::SceneObject& l = bonus.e.Instantiate(*bonus.e.LoadTemplate(content::kFixedLockPath));
    l.SetParent(bonus.lockAnchor, false);
    auto& lock = *l.GetComponent<LockController>();
    lock.Setup(3);
    auto& key = *k.GetComponent<KeyController>();
    key.Setup(8, lock, nullptr, true);
    for (KeyPartController* p : key.KeyParts()) EXPECT_EQ(p->Depth(), 0);
}

TEST_F(KeyControllerTest, AtTheCorrectPositionAPartStandsExactlyUnderTheFirstPin) {
    // Every round has a rig of its own, and the key has five parts more than the lock has pins.
    for (int pins : {1, 4, 5, 9}) {
        LockKeyRig r;
        r.Build(pins, pins + 5);
        r.key->MoveCorrectPosition();
        // World positions are compared here, because pins and key parts hang under different
        // parents and their local x values do not share an origin.
        const float pin = SOE::GetPositionX(r.Pins()[0]->GetGameObject());
        float nearest = 1e9f;
        for (KeyPartController* p : r.key->KeyParts())
            nearest = std::fmin(nearest, std::fabs(SOE::GetPositionX(p->Owner()) - pin));
        EXPECT_LT(nearest, 1e-5f) << pins << " pins";
        EXPECT_LE(r.key->CorrectPositionX(),
                  r.key->MaxMove() - KeyController::kCorrectMargin + LockController::kPinSpacing);
        // Together with the limit above, this keeps the correct position at least a lock's width
        // past the start and at most one spacing beyond the margin before the end.
        EXPECT_GE(r.key->CorrectPositionX(), r.key->MinMove() + r.lock->GetWidth());
    }
}

TEST_F(KeyControllerTest, ATouchEndThatCannotOpenKeepsTheSlideAndClosesTheLock) {
    rig.Build(4, 9);
    rig.host.RunFrame();
    Drag(100, {180});
    const float x = KeyX();
    // Taken after the slide, so it holds the height and depth the key must return to while x stays
    // where the drag left it.
    const engine::Vec3 place = rig.key->Owner().GetNode().LocalPosition();
    // Knock the key and the cylinder out of place, as an interrupted turn would.
    rig.key->Owner().GetNode().SetLocalPosition({x, place.y + 0.2f, place.z - 0.1f});
    rig.key->Owner().GetNode().SetLocalEulerAngles({25, 0, 0});
    rig.lock->PrepareOpen();
    rig.lock->Open(30);
    // Refusing to open is what sends the release below down the path that resets the key and
    // closes the lock; it ends the touch that the drag left open.
    rig.key->CanOpen(false);
    rig.key->TouchEnd({180, 700, 0});
    const engine::Vec3 now = rig.key->Owner().GetNode().LocalPosition();
    EXPECT_FLOAT_EQ(now.x, x);
    EXPECT_NEAR(now.y, place.y, 1e-5);
    EXPECT_NEAR(now.z, place.z, 1e-5);
    EXPECT_NEAR(engine::Quat::Angle(rig.key->Owner().GetNode().Rotation(), {}), 0, 1e-2);
    EXPECT_NEAR(rig.lock->RotationObject()->GetNode().EulerAngles().x, 0, 1e-3);
    for (size_t i = 0; i < 4; ++i) EXPECT_FALSE(rig.FixedPin(i).IsOpened());
}

TEST_F(KeyControllerTest, ATouchEndOpensDirectlyOnlyWhenTheKeyStandsTurnedPastTenDegrees) {
    // The anchor is tilted before the key is built under it, so the key stands 20 degrees turned,
    // past the limit of ten, without any turn of the lock.
    rig.keyAnchor->GetNode().SetEulerAngles({20, 0, 0});
    rig.Build(3, 8);
    rig.SlideTo(rig.key->CorrectPositionX());
    rig.host.RunFrame();
    rig.key->CanOpen(true);
    rig.key->TouchStart({0, 0, 0});
    rig.key->TouchEnd({0, 0, 0});
    // Checked without running a frame: the release opens the lock at once.
    EXPECT_TRUE(rig.lock->IsOpend());
    // Without PrepareOpen and without the key on the cylinder.
    EXPECT_EQ(rig.key->Owner().Parent(), rig.keyAnchor);
    EXPECT_FALSE(rig.FixedPin(0).IsOpened());
}

TEST_F(KeyControllerTest, TheSelectedSkinDressesTheKeyAndTheOthersGo) {
    UserDataHelper::SetSelectedSkinId(kSkinType::Key, 3);
    rig.Build(3, 6);
    // The skins that were not chosen are gone only after a frame has run; then their references
    // read as empty.
    rig.host.RunFrame();
    const auto& skins = rig.key->_mSkinObjects;
    // Ids count from one and the list from zero, so id 3 keeps the entry at index 2.
    for (size_t i = 0; i < skins.size(); ++i) EXPECT_EQ(static_cast<bool>(skins[i]), i == 2) << i;
    const auto material = rig.key->EdgeMaterial();
    ASSERT_TRUE(material);
    EXPECT_EQ(material->color, skins[2]->GetComponent<engine::Renderer>()->GetMaterial()->color);
    // The edge, the parts and their cuts must share one material instance, not just equal colours.
    EXPECT_EQ(rig.key->_mEdgeObject->GetComponent<engine::Renderer>()->SharedMaterial(), material);
    for (KeyPartController* p : rig.key->KeyParts()) {
        EXPECT_EQ(p->GetComponent<engine::Renderer>()->SharedMaterial(), material);
        EXPECT_EQ(p->_mDekoObject->GetComponent<engine::Renderer>()->SharedMaterial(), material);
    }
}

TEST_F(KeyControllerTest, AnUnknownSkinLeavesTheTemplateMaterials) {
    // An id past the end of the list is not brought back to a valid one: every skin goes, and the
    // blade keeps the material of its template.
    UserDataHelper::SetSelectedSkinId(kSkinType::Key, 99);
    rig.Build(3, 6);
    rig.host.RunFrame();
    for (const auto& skin : rig.key->_mSkinObjects) EXPECT_FALSE(skin);
    EXPECT_FALSE(rig.key->EdgeMaterial());
    const auto* part = rig.key->KeyParts().front();
    EXPECT_EQ(part->GetComponent<engine::Renderer>()->SharedMaterial()->name, "KeyBlade");
}

TEST_F(KeyControllerTest, AStoredIdBelowOneWearsTheFirstSkin) {
    // Written straight to the store, past the helper that other tests use. The smallest int is the
    // sharpest case: subtracting one from it to get an index would overflow, so the id has to be
    // raised to one first.
    engine::Prefs::Global().SetInt("skin_key", INT_MIN);
    rig.Build(3, 6);
    rig.host.RunFrame();
    const auto& skins = rig.key->_mSkinObjects;
    for (size_t i = 0; i < skins.size(); ++i) EXPECT_EQ(static_cast<bool>(skins[i]), i == 0) << i;
    EXPECT_TRUE(rig.key->EdgeMaterial());
}

TEST_F(KeyControllerTest, TheCopyInTheDoorMirrorsTheSlideAndTheTurn) {
    rig.Build(5, 8);
    engine::SceneObject& copy = *rig.key->VisualizeKeyObject();
    EXPECT_EQ(copy.GetComponent<KeyController>(), nullptr);
    EXPECT_EQ(copy.Parent(), rig.door->CylinderObject());
    EXPECT_EQ(copy.Layer(), 0);  // the dummy key's layer
    // No part of the copy is on the layer the pins' rays see.
    for (auto* c : copy.GetComponentsInChildren<engine::Collider>(true))
        EXPECT_NE(c->Owner().Layer(), content::kSideKeyLayer);

    rig.host.RunFrame();
    EXPECT_FALSE(rig.door->GetCylinderController()->_mDummyKeyTransform);
    const float scale = copy.GetNode().LocalScale().z;
    const float z0 = copy.GetNode().LocalPosition().z;
    Drag(300, {400});
    rig.host.RunFrame();
    // The key's slide along x becomes a slide along the copy's negative z, shrunk or enlarged by
    // the copy's own scale.
    EXPECT_NEAR(copy.GetNode().LocalPosition().z, z0 - 0.3f * scale, 1e-6);

    // Fully inserted, the copy stands where the dummy key stood.
    rig.key->TouchMove({5000, 0, 0});
    rig.host.RunFrame();
    EXPECT_NEAR(copy.GetNode().LocalPosition().z, 0.021f, 1e-5);

    rig.SlideTo(rig.key->CorrectPositionX());
    rig.host.RunFrame();
    // Both angles are noted before the turn, so the checks below measure the change and not the
    // resting pose.
    const engine::Vec3 a = copy.GetNode().LocalEulerAngles();
    const engine::Vec3 h = rig.door->HoleObject()->GetNode().LocalEulerAngles();
    rig.key->AutoOpen();
    rig.host.RunSeconds(0.1);
    // The lock stands a quarter turn open: copy and keyhole turn with it, each about its axis.
    EXPECT_NEAR(engine::mathf::DeltaAngle(a.x - 90, copy.GetNode().LocalEulerAngles().x), 0, 0.05);
    // The signs differ, -90 for the copy and +90 for the keyhole, because their local x axes point
    // opposite ways; in the world both turn the same way. The angle difference is wrapped, so a
    // crossing of 360 does no harm.
    EXPECT_NEAR(
        engine::mathf::DeltaAngle(h.x + 90, rig.door->HoleObject()->GetNode().LocalEulerAngles().x),
        0, 0.05);
    const engine::Vec3 copyAxis = copy.GetNode().Rotation() * engine::Vec3::Right();
    const engine::Vec3 holeAxis =
        rig.door->HoleObject()->GetNode().Rotation() * engine::Vec3::Right();
    EXPECT_NEAR(engine::Vec3::Dot(copyAxis, holeAxis), -1, 1e-4);  // the same axis, turned alike
    EXPECT_NEAR(engine::Quat::Angle(
                    copy.GetNode().Rotation(),
                    rig.door->HoleObject()->GetNode().Rotation() * engine::Quat::Euler(0, 180, 0)),
                0, 0.1);

    // Handed over to the door, the copy stops following.
    rig.host.RunSeconds(0.6);
    engine::SceneObject* cylinderParent = rig.door->CylinderObject()->Parent();
    const engine::Vec3 before = copy.GetNode().LocalPosition();
    rig.key->SetVisualizeKeyParent(cylinderParent);
    EXPECT_EQ(copy.Parent(), cylinderParent);
    EXPECT_EQ(copy.GetNode().LocalPosition(), before);
    // The key is pulled right back after the hand-over; a copy that still followed would move with
    // it.
    rig.key->Owner().GetNode().SetLocalPosition({rig.key->MinMove(), 0, 0});
    rig.host.RunFrame();
    EXPECT_EQ(copy.GetNode().LocalPosition(), before);
}

}  // namespace

namespace {

TEST_F(KeyControllerTest, HandedOverAsTheTurnBackEndsTheCopyStandsStraight) {
    // The turn back ends in the frame of the hand-over: the copy must not keep the angle of the
    // frame before (2.5 degrees at 60 frames a second).
    rig.Build(5, 8);
    engine::SceneObject& copy = *rig.key->VisualizeKeyObject();
    rig.host.RunFrame();
    rig.SlideTo(rig.key->CorrectPositionX());
    rig.host.RunFrame();
    const float straight = copy.GetNode().LocalEulerAngles().x;
    engine::SceneObject* cylinderParent = rig.door->CylinderObject()->Parent();
    bool handedOver = false;
    // The hand-over happens inside the lock's opened event, that is, in the very frame in which
    // the turn back ends.
    rig.lock->delegateDidOpen.Add([&] {
        rig.key->SetVisualizeKeyParent(cylinderParent);
        handedOver = true;
    });
    rig.key->AutoOpen();
    // The cap of 120 frames, two seconds at 60 a second, makes a lock that never reports opening
    // fail the check below instead of looping forever.
    for (int i = 0; i < 120 && !handedOver; ++i) rig.host.RunFrame();
    ASSERT_TRUE(handedOver);
    EXPECT_NEAR(engine::mathf::DeltaAngle(straight, copy.GetNode().LocalEulerAngles().x), 0, 0.01);
}

}  // namespace

namespace {

// Turned a quarter with the lock, the key shows the side camera (looking along world +z) the
// edge its teeth are cut in. Every face of that edge the camera sees must be shaded close to
// straight at it, so the row of cuts reads as one brass edge rather than as stripes of lit and
// unlit slopes.
TEST_F(KeyControllerTest, TurnedAQuarterTheCutEdgeFacesTheSideCameraAsOneStrip) {
    for (const char* keyPath : content::kKeyTemplatePaths) {
        SCOPED_TRACE(keyPath);
        rig.Build(4, 6, content::kFixedLockPath, keyPath);
        rig.SlideTo(rig.key->CorrectPositionX());
        rig.host.RunFrame();
        rig.key->AutoOpen();
        rig.host.RunSeconds(0.1);

        // The camera looks along +z, so the direction back to it is -z.
        const engine::Vec3 toCamera{0, 0, -1};
        int seen = 0;
        // Starts at 1, the largest value two unit vectors can give. With no normal seen it would
        // stay there and pass the last check, which is why the count must be above zero.
        float leastFacing = 1;
        for (KeyPartController* part : rig.key->KeyParts()) {
            const engine::SceneObject* cut = part->_mDekoObject.Get();
            ASSERT_NE(cut, nullptr);
            const auto* renderer = cut->GetComponent<engine::MeshRenderer>();
            ASSERT_NE(renderer, nullptr);
            const engine::Quat turn = cut->GetNode().Rotation();
            for (const engine::Vec3& n : renderer->SharedMesh()->Normals()) {
                // Mesh normals are in the part's own space and have to be turned into the world
                // before being compared with the camera's direction.
                const float facing = engine::Vec3::Dot((turn * n).Normalized(), toCamera);
                if (facing < 0.2f) continue;  // edge-on or turned away: not seen
                ++seen;
                leastFacing = std::min(leastFacing, facing);
            }
        }
        EXPECT_GT(seen, 0);  // the cut edge, not the blade's flat side, faces the camera
        // The cosine of 25 degrees is about 0.906. Normals at 0.2 or more but below this value,
        // roughly 25 to 78 degrees off, are the slopes that make the test fail.
        EXPECT_GT(leastFacing, std::cos(25.0f * engine::kDeg2Rad));
        // The same rig is built again for the next key, so the old key and lock are discarded and
        // a frame is run first.
        rig.Discard();
        rig.host.RunFrame();
    }
}

}  // namespace
