#pragma once
// The engine's one global random source, seedable so that a seeded run is reproducible.

#include <cstdint>

namespace engine {

class Random {
public:
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static float Value();
    static void InitState(uint64_t seed);
};

}  // namespace engine
