#include "play/StageData.h"

#include <algorithm>

#include "engine/core/Log.h"

SubStageData StageData::GetSubStage(int subStageIndex) const {
    if (subStageIndex >= 0 && subStageIndex < CustomerCount()) {
        return SubStageDatas[static_cast<size_t>(subStageIndex)];
    }
    engine::LogLine() << "StageData: customer index " << subStageIndex << " outside 0.."
                      << CustomerCount() - 1;
    if (SubStageDatas.empty()) return SubStageData{};
    return SubStageDatas[static_cast<size_t>(std::clamp(subStageIndex, 0, CustomerCount() - 1))];
}
