#pragma once
// Counts the heap allocations of the whole benchmark program (the global operator new is
// replaced once, in AllocationCounter.cpp); benchmarks read the count around a measured loop.

#include <cstdint>

namespace bench {
uint64_t AllocationCount();

// The frames over which a benchmark counts a steady state's allocations: its `allocs_total`
// (beside `allocs_per_frame`, the rate over the timed frames) is the count over this many
// frames run after its warm-up, and the goal for a steady frame is exactly none.
constexpr int kSteadyFrames = 10000;

template <class Frame>
uint64_t SteadyAllocations(Frame&& frame) {
    const uint64_t before = AllocationCount();
    for (int i = 0; i < kSteadyFrames; ++i) frame();
    return AllocationCount() - before;
}
}  // namespace bench
