#include "content/shop/Treasures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "content/benches/LockBench.h"
#include "engine/host/headless/HeadlessHost.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "lockkey/KeyChainController.h"
#include "lockkey/KeyChainHeadController.h"
#include "progress/TreasureNames.h"
#include "shop/TreasureController.h"
#include "shop/paxlib/GravityController.h"
#include "support/FreshStore.h"

namespace {

using engine::Vec3;

class TreasuresTest : public FreshStore {
protected:
    engine::HeadlessHost host;
    engine::Engine& e = host.GetEngine();
};

TEST_F(TreasuresTest, EveryTreasureIsAFallingModelOfItsOwnAboutAUnitBig) {
    content::RegisterTreasureTemplates(e);
    std::set<const engine::Mesh*> meshes;
    for (AppData::kTreasure t : TreasureNames::kAll) {
        SCOPED_TRACE(std::string(TreasureNames::Name(t)));
        const engine::SceneObject* treasure = e.LoadTemplate(content::TreasurePath(t));
        ASSERT_NE(treasure, nullptr);
        auto* controller = treasure->GetComponent<TreasureController>();
        ASSERT_NE(controller, nullptr);
        ASSERT_NE(controller->_mRenderer.Get(), nullptr);
        EXPECT_NE(treasure->GetComponentInChildren<engine::Rigidbody>(true), nullptr);
        EXPECT_NE(treasure->GetComponentInChildren<engine::Collider>(true), nullptr);
        EXPECT_NE(treasure->GetComponentInChildren<PaxLib::GravityController>(true), nullptr);
        const auto* renderer =
            dynamic_cast<const engine::MeshRenderer*>(controller->_mRenderer.Get());
        ASSERT_NE(renderer, nullptr);
        meshes.insert(renderer->SharedMesh().get());
        // Standing on its pivot, centred, its larger side between 0.5 and 2 units.
        const engine::Bounds b = renderer->SharedMesh()->Bounds();
        EXPECT_NEAR(b.Min().y, 0, 1e-4f);
        EXPECT_NEAR(b.center.x, 0, 1e-4f);
        const float largest = std::max({b.Size().x, b.Size().y, b.Size().z});
        EXPECT_GT(largest, 0.5f);
        EXPECT_LT(largest, 2.0f);
        EXPECT_GE(renderer->SharedMaterials().size(), 1u);

        const engine::SceneObject* head = e.LoadTemplate(content::KeyChainHeadPath(t));
        ASSERT_NE(head, nullptr);
        auto* hc = head->GetComponent<KeyChainHeadController>();
        ASSERT_NE(hc, nullptr);
        ASSERT_NE(hc->Joint(), nullptr);
        EXPECT_FALSE(hc->Joint()->Enabled());
        EXPECT_NE(hc->_mHookObject->GetComponent<engine::Rigidbody>(), nullptr);
        EXPECT_NE(head->GetComponentInChildren<engine::Collider>(true), nullptr);
        EXPECT_NE(head->GetComponentInChildren<PaxLib::GravityController>(true), nullptr);
    }
    EXPECT_EQ(meshes.size(), TreasureNames::kAll.size());
}

// The lock workbench with a chain on its key.
class KeyChainOnTheBenchTest : public TreasuresTest {
protected:
    void SetUp() override {
        TreasuresTest::SetUp();
        content::LockBenchOptions options;
        options.pins = 4;
        options.keyParts = 6;
        options.keyChain = AppData::kTreasure::Cat;
        options.rebuildDelay = -1;
        content::RegisterLockBenchScene(e, options);
        e.LoadSceneImmediate(content::kLockBenchScene);
        host.RunFrame();
        bench = e.FindObjectOfType<content::LockBenchDirector>();
        ASSERT_NE(bench, nullptr);
        chain = bench->Key()->Owner().GetComponentInChildren<KeyChainController>();
        ASSERT_NE(chain, nullptr);
        ASSERT_NE(chain->Head(), nullptr);
        for (auto* j : chain->Owner().GetComponentsInChildren<engine::HingeJoint>())
            joints.push_back(j);
    }

    // How far the worst hinge's two anchors stand apart, in world units.
    float WorstGap() const {
        float worst = 0;
        for (const engine::HingeJoint* j : joints) {
            const engine::Rigidbody* other = j->ConnectedBody();
            if (other == nullptr) continue;
            const Vec3 a = j->GetNode().TransformPoint(j->Anchor());
            const Vec3 b = other->GetNode().TransformPoint(j->ConnectedAnchor());
            worst = std::max(worst, Vec3::Distance(a, b));
        }
        return worst;
    }
    float FastestLink() const {
        float fastest = 0;
        for (const engine::HingeJoint* j : joints)
            if (auto* body = j->GetComponent<engine::Rigidbody>())
                fastest = std::max(fastest, body->Velocity().Length());
        return fastest;
    }

    content::LockBenchDirector* bench = nullptr;
    KeyChainController* chain = nullptr;
    std::vector<engine::HingeJoint*> joints;
};

TEST_F(KeyChainOnTheBenchTest, TheChainHangsBelowTheHandleAndComesToRest) {
    // Four links and the head, each on its hinge.
    EXPECT_EQ(joints.size(), 5u);
    host.RunSeconds(4);
    EXPECT_LT(WorstGap(), 0.01f);
    EXPECT_LT(FastestLink(), 0.05f);
    const Vec3 handle = bench->Key()->KeyChainHandleObject()->GetNode().Position();
    const Vec3 head = chain->Head()->GetBounds().center;
    EXPECT_NEAR(head.x, handle.x, 0.02f);
    EXPECT_LT(head.y, handle.y - 0.3f);
    // The head is 1.5 units big in the chain's frame, which is a quarter of the world's.
    const Vec3 size = chain->Head()->GetBounds().Size();
    EXPECT_NEAR(std::max({size.x, size.y, size.z}), 0.375f, 0.05f);
}

TEST_F(KeyChainOnTheBenchTest, SlidingTheKeySwingsTheChainWhichSettlesAndStaysAttached) {
    host.RunSeconds(3);
    const Vec3 handle = bench->Key()->KeyChainHandleObject()->GetNode().Position();
    // A quick drag to the right: the key slides in by 0.45 units in a quarter of a second.
    float x = 300;
    host.FingerDown({x, 1500});
    host.RunFrame();
    float worstDuring = 0, largestLag = 0;
    for (int i = 0; i < 15; ++i) {
        x += 10;
        host.FingerMove({x, 1500});
        host.RunFrame();
        worstDuring = std::max(worstDuring, WorstGap());
        const Vec3 h = bench->Key()->KeyChainHandleObject()->GetNode().Position();
        largestLag = std::max(largestLag, h.x - chain->Head()->GetBounds().center.x);
    }
    host.FingerUp({x, 1500});
    const Vec3 moved = bench->Key()->KeyChainHandleObject()->GetNode().Position();
    EXPECT_NEAR(moved.x - handle.x, 0.45f, 0.01f);
    // The head trails behind the handle: it swings rather than jumping along with the key.
    EXPECT_GT(largestLag, 0.05f);
    // While the key moves, the links follow it at the next physics step: between the two a
    // hinge stands open by at most the last two frames' slide (0.03 units each), never more.
    EXPECT_LT(worstDuring, 0.065f);
    host.RunSeconds(5);
    EXPECT_LT(WorstGap(), 0.01f);
    EXPECT_LT(FastestLink(), 0.05f);
    EXPECT_NEAR(chain->Head()->GetBounds().center.x, moved.x, 0.02f);
}

TEST_F(KeyChainOnTheBenchTest, TheChainFollowsTheKeysTurnAndHangsAgain) {
    host.RunSeconds(2);
    // At its correct position the key opens by itself after a second: it turns with the lock.
    // (The move there is a jump, which the chain takes a step to catch up with.)
    bench->Key()->MoveCorrectPosition();
    host.RunFrames(5);
    // Where the first link hangs from the chain's split ring.
    const engine::HingeJoint* top = nullptr;
    for (const engine::HingeJoint* j : joints)
        if (j->ConnectedBody() != nullptr && j->ConnectedBody()->IsKinematic()) top = j;
    ASSERT_NE(top, nullptr);
    auto ringPoint = [top] {
        return top->ConnectedBody()->GetNode().TransformPoint(top->ConnectedAnchor());
    };
    Vec3 ring = ringPoint();
    float worst = 0, turned = 0, fastestRing = 0;
    for (int i = 0; i < 150 && bench->OpenedCount() == 0; ++i) {
        host.RunFrame();
        worst = std::max(worst, WorstGap());
        fastestRing = std::max(fastestRing, Vec3::Distance(ring, ringPoint()));
        ring = ringPoint();
        const float a = bench->Key()->GetNode().EulerAngles().x;
        turned = std::max(turned, std::min(a, 360 - a));
    }
    EXPECT_EQ(bench->OpenedCount(), 1);
    EXPECT_GT(turned, 45);
    // The quarter turn takes a tenth of a second and swings the split ring round the lock's
    // axis, farthest in its first frame; the links catch up at each physics step, so a hinge
    // stands open by no more than the ring's largest one-frame travel (and what one step
    // leaves of the frame before it).
    EXPECT_LT(worst, fastestRing + 0.01f);
    host.RunSeconds(5);
    EXPECT_LT(WorstGap(), 0.01f);
    EXPECT_LT(FastestLink(), 0.05f);
    // Hanging straight down from the handle again.
    const Vec3 handle = bench->Key()->KeyChainHandleObject()->GetNode().Position();
    const Vec3 head = chain->Head()->GetBounds().center;
    EXPECT_NEAR(head.x, handle.x, 0.03f);
    EXPECT_NEAR(head.z, handle.z, 0.03f);
    EXPECT_LT(head.y, handle.y - 0.3f);
}

}  // namespace
