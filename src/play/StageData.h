#pragma once
// The description of one stage: its customers in the order they come in, each with the pin count
// of its lock and the part count of its key.

#include <cstdint>
#include <vector>

// One customer's share of a stage.
class SubStageData {
public:
    // Pins of this customer's lock.
    int32_t PinCount = 0;
    // Parts laid side by side along the key built for this customer.
    int32_t KeyPartCount = 0;
};

class StageData {
public:
    std::vector<SubStageData> SubStageDatas;

    int CustomerCount() const { return static_cast<int>(SubStageDatas.size()); }

    // The customer at a 0-based index below CustomerCount(). An index outside that range is a
    // caller error: it is logged and answered with the nearest customer (all zero when there is
    // none), so that a wrong index cannot read outside the list.
    SubStageData GetSubStage(int subStageIndex) const;
};
