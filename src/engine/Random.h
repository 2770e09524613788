#pragma once
#include <cstdint>
#include <random>

namespace engine {

// The one random source of the game; a seed reproduces every draw.
class Random {
 public:
  static void InitState(uint64_t seed);
  // The seed last given (or the built-in one), to name in the log so a game can be replayed.
  static uint64_t Seed();
  // A seed from the system's entropy, different at every launch.
  static uint64_t FreshSeed();
  // [minInclusive, maxExclusive); returns min when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // [min, max]
  static float Range(float minInclusive, float maxInclusive);
  static float Value();  // [0, 1]
  static std::mt19937_64& Engine();
};

}  // namespace engine
