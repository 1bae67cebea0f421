#include "play/StageCreator.h"

#include "engine/core/Random.h"
#include "engine/device/Application.h"

StageData StageCreator::Create(int stageNo) const {
    StageData stage;
    if (engine::Application::IsDevelopmentBuild()) {
        stage.SubStageDatas.assign(DevelopmentCustomerCount,
                                   SubStageData{DevelopmentPinCount, DevelopmentKeyPartCount});
        return stage;
    }

    const int s = stageNo > 1 ? stageNo : 1;
    const auto i = static_cast<size_t>(s - 1);
    const bool inFirstSet = i < FirstCustomerCounts.size();
    const size_t j =
        inFirstSet ? 0 : (i - FirstCustomerCounts.size()) % SecondCustomerCounts.size();

    const int customers = inFirstSet ? FirstCustomerCounts[i] : SecondCustomerCounts[j];
    stage.SubStageDatas.reserve(static_cast<size_t>(customers));
    for (int c = 0; c < customers; ++c) {
        SubStageData sub;
        if (inFirstSet) {
            sub.PinCount = FirstPinCounts[i];
            sub.KeyPartCount = FirstKeyPartCounts[i];
        } else {
            sub.PinCount = SecondPinCounts[j];
            sub.KeyPartCount =
                sub.PinCount + engine::Random::Range(ExtraKeyPartsMin, ExtraKeyPartsMaxExclusive);
        }
        stage.SubStageDatas.push_back(sub);
    }
    return stage;
}
