#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "content/characters/Customers.h"
#include "engine/core/Random.h"
#include "engine/host/headless/HeadlessHost.h"
#include "shop/CustomerController.h"
#include "shop/HumanCreator.h"

namespace {

class HumanCreatorTest : public ::testing::Test {
protected:
    engine::HeadlessHost host;
    engine::Engine& e = host.GetEngine();
    HumanCreator& creator = e.CreateObject("creator").AddComponent<HumanCreator>();
};

TEST_F(HumanCreatorTest, CopiesACustomerTemplateOfEitherSex) {
    content::RegisterCustomerTemplates(e);
    engine::Random::InitState(11);
    std::set<std::string> seen;
    for (int i = 0; i < 80; ++i) {
        engine::SceneObject* customer = creator.Create();
        ASSERT_NE(customer, nullptr);
        EXPECT_NE(customer->GetComponent<CustomerController>(), nullptr);
        EXPECT_FALSE(customer->IsTemplate());
        seen.insert(customer->Name());
        e.Destroy(*customer);
    }
    host.RunFrame();
    EXPECT_EQ(seen, (std::set<std::string>{"man1", "man2", "man3", "woman1", "woman2", "woman3"}));
}

TEST_F(HumanCreatorTest, OnlyNumberedTemplatesOfTheDrawnSexCount) {
    for (const char* path :
         {"Customers/man1", "Customers/woman1", "Customers/mannequin", "Customers/man"})
        e.RegisterTemplate(path, [](engine::SceneObject&) {});
    EXPECT_EQ(creator.TemplatePaths(HumanCreator::kSex::Man),
              (std::vector<std::string>{"Customers/man1"}));
    EXPECT_EQ(creator.TemplatePaths(HumanCreator::kSex::Woman),
              (std::vector<std::string>{"Customers/woman1"}));
    for (int i = 0; i < 20; ++i) {
        engine::SceneObject* customer = creator.Create();
        ASSERT_NE(customer, nullptr);
        EXPECT_TRUE(customer->Name() == "man1" || customer->Name() == "woman1") << customer->Name();
    }
}

TEST_F(HumanCreatorTest, NoTemplateGivesNoCustomer) {
    EXPECT_EQ(creator.Create(), nullptr);
}

TEST_F(HumanCreatorTest, CustomersDressThemselvesFromTheirLists) {
    content::RegisterCustomerTemplates(e);
    engine::Random::InitState(3);
    engine::SceneObject& customer = e.Instantiate(*e.LoadTemplate("Customers/woman1"));
    auto& controller = *customer.GetComponent<CustomerController>();
    host.RunFrame();
    const auto& slots = controller._mBodyRenderer->SharedMaterials();
    auto listed = [](const auto& list, const auto& m) {
        return std::find(list.begin(), list.end(), m) != list.end();
    };
    using Slot = CustomerController::kBody;
    EXPECT_TRUE(listed(controller.SkinMaterials, slots[static_cast<size_t>(Slot::Skin)]));
    EXPECT_TRUE(listed(controller.WearMaterials, slots[static_cast<size_t>(Slot::Wear)]));
    EXPECT_TRUE(listed(controller.PantsMaterials, slots[static_cast<size_t>(Slot::Pants)]));
    EXPECT_TRUE(listed(controller.HairMaterials, slots[static_cast<size_t>(Slot::Hair)]));
    // Hands and face take the same skin; the ponytail the same hair.
    for (auto& r : controller._mOtherSkinRenderers)
        EXPECT_EQ(r->SharedMaterial(), slots[static_cast<size_t>(Slot::Skin)]);
    ASSERT_FALSE(controller._mHairRenderers.empty());
    for (auto& r : controller._mHairRenderers)
        EXPECT_EQ(r->SharedMaterial(), slots[static_cast<size_t>(Slot::Hair)]);
}

TEST_F(HumanCreatorTest, TheTakeClipHandsTheCallbackOverOnce) {
    content::RegisterCustomerTemplates(e);
    engine::SceneObject& customer = e.Instantiate(*e.LoadTemplate("Customers/man2"));
    auto& controller = *customer.GetComponent<CustomerController>();
    host.RunFrame();
    int calls = 0;
    controller.TakeAnimation([&] { ++calls; });
    host.RunSeconds(1.0);
    EXPECT_EQ(calls, 1);
    controller.WillTake_FrameEvent();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(controller.GetAnimator()->IsInState("Idle"));
}

}  // namespace
