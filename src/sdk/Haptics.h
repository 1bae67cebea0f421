#pragma once
// The haptics plug-in as the game sees it: impact, notification and selection feedback. A real
// binding implements this interface; the stand-in here records every call, so that tests and
// the headless bot can see which patterns the game asked for.

#include <memory>
#include <vector>

namespace sdk {

enum class HapticPattern {
    ImpactLight,
    ImpactMedium,
    ImpactHeavy,
    NotificationSuccess,
    NotificationWarning,
    NotificationError,
    Selection,
};

const char* HapticPatternName(HapticPattern pattern);

class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void ImpactLight() = 0;
    virtual void ImpactMedium() = 0;
    virtual void ImpactHeavy() = 0;
    virtual void NotificationSuccess() = 0;
    virtual void NotificationWarning() = 0;
    virtual void NotificationError() = 0;
    virtual void Selection() = 0;
};

// Records each pattern asked for, in order.
class RecordingHaptics : public Haptics {
public:
    void ImpactLight() override { calls.push_back(HapticPattern::ImpactLight); }
    void ImpactMedium() override { calls.push_back(HapticPattern::ImpactMedium); }
    void ImpactHeavy() override { calls.push_back(HapticPattern::ImpactHeavy); }
    void NotificationSuccess() override { calls.push_back(HapticPattern::NotificationSuccess); }
    void NotificationWarning() override { calls.push_back(HapticPattern::NotificationWarning); }
    void NotificationError() override { calls.push_back(HapticPattern::NotificationError); }
    void Selection() override { calls.push_back(HapticPattern::Selection); }

    size_t Count(HapticPattern pattern) const;

    std::vector<HapticPattern> calls;
};

// The process's haptics plug-in: the recording the stand-in unless the start-up description
// installs another (see StartupDesc.h).
Haptics& HapticsSdk();

}  // namespace sdk
