#include "engine/core/Random.h"

namespace engine {
namespace {

// xoshiro256** seeded through splitmix64.
struct Xoshiro {
    uint64_t s[4];

    static uint64_t SplitMix(uint64_t& x) {
        uint64_t z = (x += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    void Seed(uint64_t seed) {
        for (auto& v : s) v = SplitMix(seed);
    }
    static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    uint64_t Next() {
        const uint64_t result = Rotl(s[1] * 5, 7) * 9;
        const uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 45);
        return result;
    }
};

Xoshiro& Generator() {
    static Xoshiro g = [] {
        Xoshiro x{};
        x.Seed(0x5EEDF00Dull);
        return x;
    }();
    return g;
}

}  // namespace

void Random::InitState(uint64_t seed) {
    Generator().Seed(seed);
}

uint64_t Random::NextU64() {
    return Generator().Next();
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Lemire's multiply-shift with rejection: unbiased for every span.
    // span < 2^32, so the product of a 32-bit draw and span fits in 64 bits.
    uint64_t m = (NextU64() >> 32) * span;
    uint64_t low = m & 0xFFFFFFFFull;
    if (low < span) {
        const uint64_t threshold = (0x100000000ull - span) % span;
        while (low < threshold) {
            m = (NextU64() >> 32) * span;
            low = m & 0xFFFFFFFFull;
        }
    }
    const uint64_t high = m >> 32;
    return static_cast<int>(minInclusive + static_cast<int64_t>(high));
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 so that both 0 and 1 are reachable.
    return static_cast<float>(NextU64() >> 40) / 16777215.0f;
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace engine
