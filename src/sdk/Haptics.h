#pragma once
// The haptics plug-in as the game sees it: impact, notification and selection feedback. A real
// binding implements this interface; the stand-in here records the calls, so that tests and
// the headless bot can see which patterns the game asked for.

#include <array>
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

// Records the patterns asked for: how many of each over its whole life, and the latest
// kKept in order. The record is bounded, so a long session (the bot's thousand stages) neither
// grows it nor allocates once it is made.
class RecordingHaptics : public Haptics {
public:
    static constexpr size_t kKept = 64;

    RecordingHaptics() { calls.reserve(kKept); }
    void ImpactLight() override { Record(HapticPattern::ImpactLight); }
    void ImpactMedium() override { Record(HapticPattern::ImpactMedium); }
    void ImpactHeavy() override { Record(HapticPattern::ImpactHeavy); }
    void NotificationSuccess() override { Record(HapticPattern::NotificationSuccess); }
    void NotificationWarning() override { Record(HapticPattern::NotificationWarning); }
    void NotificationError() override { Record(HapticPattern::NotificationError); }
    void Selection() override { Record(HapticPattern::Selection); }

    // The times `pattern` was asked for, all of them.
    size_t Count(HapticPattern pattern) const;

    std::vector<HapticPattern> calls;  // the latest, oldest first

private:
    void Record(HapticPattern pattern);
    std::array<size_t, 7> counts_{};
};

// The process's haptics plug-in: the recording the stand-in unless the start-up description
// installs another (see StartupDesc.h).
Haptics& HapticsSdk();

}  // namespace sdk
