#include "ui/TextExtentions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/host/headless/HeadlessHost.h"

namespace {

class NumberAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SceneObject& canvas = e.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        engine::SceneObject& o = e.CreateObject("Coins", &canvas);
        o.AddComponent<engine::RectTransform>().SetSizeDelta({400, 100});
        label = &o.AddComponent<engine::Label>();
    }

    // Every text the label shows, frame by frame, without repeats, for `seconds`.
    std::vector<std::string> Watch(double seconds) {
        std::vector<std::string> seen{label->Text()};
        const int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) {
            host.RunFrame();
            if (seen.back() != label->Text()) seen.push_back(label->Text());
        }
        return seen;
    }

    engine::HeadlessHost host;
    engine::Engine& e = host.GetEngine();
    engine::Label* label = nullptr;
};

TEST_F(NumberAnimationTest, SmallCountsStepByOneAboutEveryTenthOfASecond) {
    label->SetText("0");
    TextExtentions::NumberAnimation(*label, 0.7f, 0, 7);
    EXPECT_EQ(label->Text(), "0");  // the first value shows at once
    std::vector<std::string> frames;
    std::vector<int> changedAt;
    for (int frame = 1; frame <= 60; ++frame) {
        const std::string before = label->Text();
        host.RunFrame();
        if (label->Text() != before) changedAt.push_back(frame);
    }
    EXPECT_EQ(label->Text(), "7");
    ASSERT_EQ(changedAt.size(), 7u);
    for (size_t i = 0; i < changedAt.size(); ++i)
        EXPECT_NEAR(changedAt[i], 6 * static_cast<int>(i + 1), 1) << "step " << i;
}

struct CountCase {
    int from, to;
    float duration;
    int step;
};

class CountSteps : public NumberAnimationTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CountSteps, StepsEvenlyAndEndsOnTheTarget) {
    const CountCase c = GetParam();
    TextExtentions::NumberAnimation(*label, c.duration, c.from, c.to, "%");
    const std::vector<std::string> seen = Watch(c.duration + 0.5);
    std::vector<std::string> expected;
    for (int v = c.from; c.step > 0 ? v < c.to : v > c.to; v += c.step)
        expected.push_back(std::to_string(v) + "%");
    expected.push_back(std::to_string(c.to) + "%");
    // The count shows `from` at once, so the first text watched is already part of it.
    EXPECT_EQ(seen, expected);
}

INSTANTIATE_TEST_SUITE_P(NumberAnimation, CountSteps,
                         ::testing::Values(CountCase{100, 0, 5.0f, -2},  // 50 steps of -2
                                           CountCase{0, 99, 9.9f, 1},    // 99 steps of 1
                                           CountCase{45, 135, 4.5f, 1},  // 90 steps of 1
                                           CountCase{0, 1000, 5.0f, 20}));

TEST_F(NumberAnimationTest, SlowFramesStopEarlyAndJumpToTheTarget) {
    // 99 steps of one frame's worth cannot all show in 0.5 s of frames.
    TextExtentions::NumberAnimation(*label, 0.5f, 0, 99);
    host.RunSeconds(0.6);
    EXPECT_EQ(label->Text(), "99");
}

TEST_F(NumberAnimationTest, EqualEndsLeaveTheTextUntouched) {
    label->SetText("LEVEL");
    TextExtentions::NumberAnimation(*label, 0.5f, 12, 12);
    host.RunSeconds(1);
    EXPECT_EQ(label->Text(), "LEVEL");
}

TEST_F(NumberAnimationTest, SecondFormCountsFromTheShownNumberOrFromZero) {
    label->SetText("45");
    TextExtentions::NumberAnimation(*label, 0.5f, 135);
    EXPECT_EQ(label->Text(), "45");
    host.RunSeconds(0.6);
    EXPECT_EQ(label->Text(), "135");

    label->SetText("coins");
    TextExtentions::NumberAnimation(*label, 0.5f, 3);
    EXPECT_EQ(label->Text(), "0");
    host.RunSeconds(0.6);
    EXPECT_EQ(label->Text(), "3");
}

TEST_F(NumberAnimationTest, ANewCountReplacesTheRunningOne) {
    label->SetText("0");
    TextExtentions::NumberAnimation(*label, 1.0f, 100);
    host.RunSeconds(0.1);
    // A shorter count to a new target: the old, longer one must not finish after it.
    TextExtentions::NumberAnimation(*label, 0.2f, 300);
    host.RunSeconds(1.5);
    EXPECT_EQ(label->Text(), "300");
}

TEST_F(NumberAnimationTest, ADestroyedLabelEndsTheCount) {
    TextExtentions::NumberAnimation(*label, 1.0f, 0, 100);
    e.Destroy(label->Owner());
    host.RunSeconds(1.5);  // the sanitizer build proves nothing touches the freed label
    EXPECT_EQ(e.RoutineCount(), 0u);
}

TEST(ParseLabelNumber, ReadsIntegersOnly) {
    EXPECT_EQ(TextExtentions::ParseLabelNumber(" 250 "), 250);
    EXPECT_EQ(TextExtentions::ParseLabelNumber("-4"), -4);
    EXPECT_EQ(TextExtentions::ParseLabelNumber("+7"), 7);
    EXPECT_EQ(TextExtentions::ParseLabelNumber("45%"), 0);
    EXPECT_EQ(TextExtentions::ParseLabelNumber(""), 0);
    EXPECT_EQ(TextExtentions::ParseLabelNumber("99999999999"), 0);
}

}  // namespace
