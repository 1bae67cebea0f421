#pragma once
// Counts the heap allocations of the whole benchmark program (the global operator new is
// replaced once, in AllocationCounter.cpp); benchmarks read the count around a measured loop.

#include <cstdint>

namespace bench {
uint64_t AllocationCount();
}
