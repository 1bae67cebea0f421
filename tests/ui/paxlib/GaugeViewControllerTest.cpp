#include "ui/paxlib/GaugeViewController.h"

#include <gtest/gtest.h>

#include "engine/canvas/RectTransform.h"
#include "support/UiSceneFixture.h"

namespace {

class GaugeViewControllerTest : public UiSceneFixture {
protected:
    void SetUp() override {
        UiSceneFixture::SetUp();
        engine::SceneObject& bar = e.CreateObject("Gauge", &canvas->Owner());
        auto& rect = bar.AddComponent<engine::RectTransform>();
        rect.SetSizeDelta({400, 40});
        rect.SetAnchoredPosition({100, 0});
        gaugeImage = &bar.AddComponent<engine::Image>();
        engine::SceneObject& marker = e.CreateObject("Point", &canvas->Owner());
        marker.AddComponent<engine::RectTransform>();
        point = &marker.AddComponent<engine::Image>();
        gauge = &bar.AddComponent<PaxLib::GaugeViewController>();
        gauge->_mGaugeImage = gaugeImage;
        gauge->_mPointImage = point;
        host.RunFrame();
    }
    engine::Image* gaugeImage = nullptr;
    engine::Image* point = nullptr;
    PaxLib::GaugeViewController* gauge = nullptr;
};

TEST_F(GaugeViewControllerTest, TheValueMovesAtMostTheSpeedPerCallAndTheFillFollows) {
    gauge->Setup(100, 50, 10, 25);
    EXPECT_FLOAT_EQ(gaugeImage->fillAmount, 0.5f);
    gauge->IncreaseValue(80, false);  // capped at the maximum
    EXPECT_EQ(gauge->_mTargetValue, 100);
    host.RunFrames(5);  // its own frame step does nothing
    EXPECT_EQ(gauge->_mCurrentValue, 50);
    gauge->UpdateCallFromMain();
    EXPECT_EQ(gauge->_mCurrentValue, 60);
    EXPECT_FLOAT_EQ(gaugeImage->fillAmount, 0.6f);
    // The marker at the fill's end: 400 x 0.6 + (100 - 200) - 2.3.
    EXPECT_FLOAT_EQ(point->GetNode().LocalPosition().x, 240 - 100 - 2.3f);
    for (int i = 0; i < 10; ++i) gauge->UpdateCallFromMain();
    EXPECT_EQ(gauge->_mCurrentValue, 100);
    gauge->DecreaseValue(130, false);  // floored at 0
    EXPECT_EQ(gauge->_mTargetValue, 0);
    gauge->UpdateCallFromMain();
    EXPECT_EQ(gauge->_mCurrentValue, 75);
    EXPECT_FALSE(gauge->IsWaning());
    for (int i = 0; i < 2; ++i) gauge->UpdateCallFromMain();
    EXPECT_EQ(gauge->_mCurrentValue, 25);
    gauge->SetValue(20, true);
    gauge->UpdateCallFromMain();
    EXPECT_TRUE(gauge->IsWaning());  // 20 of 100
    EXPECT_FALSE(gauge->IsEmpty());
    gauge->SetValue(0, false);
    gauge->UpdateCallFromMain();
    EXPECT_TRUE(gauge->IsEmpty());
    EXPECT_TRUE(gauge->CanChangeValue());
}

}  // namespace
