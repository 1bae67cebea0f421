#pragma once
// The one global random source of the process. Every draw the game makes goes through it, so a
// run seeded with InitState is reproducible frame by frame on every platform (the generator and
// the range reductions are our own, not the standard library's distributions).

#include <cstdint>

namespace engine {

class Random {
public:
    static void InitState(uint64_t seed);
    // An integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive], both bounds reachable.
    static float Range(float minInclusive, float maxInclusive);
    // A float in [0, 1].
    static float Value();
    // The raw 64-bit output.
    static uint64_t NextU64();
};

}  // namespace engine
