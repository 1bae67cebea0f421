#pragma once
// Schedules the trap: a rectangle-ad panel over the clear screen. Every n-th clear screen (n from
// the status data) gets one; the delay before it shows adapts to the player: on clear screens
// without a trap the stay until the next button is measured, the last three stays are kept, and
// their average is looked up in the status document's "trap_a" table.
//
// Stored: "tc" + location (clear screens since the last trap) and "tm" + location (a JSON array
// of the last three stays in milliseconds, oldest first), saved after every write.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"

namespace PaxLib {

class TrapManager {
public:
    enum class Location { Result = 0 };
    // How many stays are kept.
    static constexpr std::size_t kMaxMeasurements = 3;

    static TrapManager& Instance();

    // Whether this occasion gets a trap; counts the occasion.
    bool NeedShow(Location location);
    // The delay before the trap shows, in seconds.
    float GetDelayMillSecond(Location location);
    // The "trap_a" lookup for an average stay in milliseconds.
    static float GetDelayMillSecond(float avarage);

    void StartMeasurement(Location location);
    void CancelMeasurement();
    void StopMeasurement(Location location);

    bool IsMeasuring() const { return _mIsMeasurement; }
    // The location's name, the suffix of its stored keys.
    static std::string LocationName(Location) { return "Result"; }
    // The stored stays, oldest first; none when the text is not a flat array of stays.
    static std::vector<int64_t> GetMeasurements(Location location);

private:
    static void SetMeasurements(const std::vector<int64_t>& measurements, Location location);

    engine::Stopwatch _mStopWatch;
    bool _mIsMeasurement = false;
};

}  // namespace PaxLib
