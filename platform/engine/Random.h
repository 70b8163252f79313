#pragma once
// The one uniform generator all game code draws from. Seedable, so a seed and
// a script of input give the same run every time.
#include <cstdint>

namespace Random {
void Seed(uint64_t seed);
uint64_t CurrentSeed();
int Range(int n);               // integer in [0, n); 0 when n <= 0
int Range(int minInclusive, int maxExclusive);
float Value();                  // float in [0, 1]
float Range(float minInclusive, float maxInclusive);
}  // namespace Random
