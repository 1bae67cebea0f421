// Component look-ups by kind: the class itself, a base class, an interface mixed in beside the
// component base (whose address differs from the component's), on copies too, and answers that
// stay right when asked again in another order.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/host/headless/HeadlessHost.h"

namespace {

using engine::Component;
using engine::SceneObject;

class Shape : public Component {};
class Box : public Shape {};
// An interface that is not a component.
class Counted {
public:
    virtual ~Counted() = default;
    virtual int Count() const = 0;
};
class Crate final : public Box, public Counted {
public:
    explicit Crate(int count = 0) : count_(count) {}
    int Count() const override { return count_; }

private:
    int count_;
};
class Label final : public Component, public Counted {
public:
    int Count() const override { return 1; }
};

class ComponentLookupTest : public ::testing::Test {
protected:
    engine::HeadlessHost host;
    engine::Engine& e = host.GetEngine();
};

TEST_F(ComponentLookupTest, FindsByClassBaseClassAndInterface) {
    SceneObject& o = e.CreateObject("o");
    Shape& shape = o.AddComponent<Shape>();
    Crate& crate = o.AddComponent<Crate>(7);
    Label& label = o.AddComponent<Label>();

    // Asked twice each, in a changing order: the second answer comes from what the first learnt.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(o.GetComponent<Shape>(), &shape);
        EXPECT_EQ(o.GetComponent<Box>(), &crate);
        EXPECT_EQ(o.GetComponent<Crate>(), &crate);
        EXPECT_EQ(o.GetComponent<Label>(), &label);
        Counted* counted = o.GetComponent<Counted>();
        ASSERT_EQ(counted, static_cast<Counted*>(&crate));
        EXPECT_EQ(counted->Count(), 7);

        std::vector<int> counts;
        o.ForEachComponent<Counted>([&](Counted& c) { counts.push_back(c.Count()); });
        EXPECT_EQ(counts, (std::vector<int>{7, 1}));
        EXPECT_EQ(o.GetComponents<Shape>(), (std::vector<Shape*>{&shape, &crate}));
        EXPECT_EQ(o.GetComponents<Box>(), (std::vector<Box*>{&crate}));
    }
    EXPECT_EQ(e.FindObjectOfType<Counted>(), static_cast<Counted*>(&crate));
}

TEST_F(ComponentLookupTest, CopiesAnswerAsTheirOriginals) {
    SceneObject& o = e.CreateObject("o");
    o.AddComponent<Label>();
    SceneObject& child = e.CreateObject("child", &o);
    child.AddComponent<Crate>(3);

    SceneObject& copy = e.Instantiate(o);
    EXPECT_EQ(copy.GetComponent<Shape>(), nullptr);
    ASSERT_NE(copy.GetComponent<Counted>(), nullptr);
    EXPECT_EQ(copy.GetComponent<Counted>()->Count(), 1);
    Crate* copied = copy.GetComponentInChildren<Crate>();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, child.GetComponent<Crate>());
    EXPECT_EQ(copy.GetComponentInChildren<Counted>()->Count(), 1);  // the root's label first

    // Each component of a kind in the tree once, in the order of GetComponentsInChildren, and
    // none under an inactive object unless asked.
    std::vector<int> counts;
    copy.ForEachComponentInChildren<Counted>([&](Counted& c) { counts.push_back(c.Count()); });
    EXPECT_EQ(counts, (std::vector<int>{1, 3}));
    copied->Owner().SetActive(false);
    counts.clear();
    copy.ForEachComponentInChildren<Counted>([&](Counted& c) { counts.push_back(c.Count()); });
    EXPECT_EQ(counts, (std::vector<int>{1}));
    counts.clear();
    copy.ForEachComponentInChildren<Counted>([&](Counted& c) { counts.push_back(c.Count()); },
                                             true);
    EXPECT_EQ(counts, (std::vector<int>{1, 3}));
}

}  // namespace
