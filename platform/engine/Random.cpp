/*
 * Draws random numbers from one shared generator, created on first use with seed 1 and reset by
 * Seed. Each draw advances the state, so a repeatable run needs the same calls in the same order.
 */
#include "platform/engine/Random.h"

namespace {
// xoshiro256** seeded through splitmix64: small, fast, identical on every platform.
struct Generator {
    uint64_t s[4];
    uint64_t seed = 0;
    static uint64_t SplitMix(uint64_t& x) {
        uint64_t z = (x += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    void Seed(uint64_t v) {
        seed = v;
        // SplitMix takes v by reference and steps it, so each word comes from a different input;
        // seed was stored before v changes.
        for (auto& w : s) w = SplitMix(v);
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
    Generator() { Seed(1); }
};
Generator& Gen() {
    static Generator g;
    return g;
}
}  // namespace

namespace Random {
void Seed(uint64_t seed) { Gen().Seed(seed); }
uint64_t CurrentSeed() { return Gen().seed; }
int Range(int n) {
    // An empty range returns without drawing, so it leaves the sequence where it was.
    if (n <= 0) return 0;
    return static_cast<int>(Gen().Next() % static_cast<uint64_t>(n));
}
int Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    return minInclusive + Range(maxExclusive - minInclusive);
}
// A shift by 40 leaves 24 bits, which a float holds exactly.
float Value() {
    // 24 random bits over 2^24 - 1 so that both 0 and 1 can come out.
    return static_cast<float>(Gen().Next() >> 40) / 16777215.0f;
}
float Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}
}  // namespace Random
