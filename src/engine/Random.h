#pragma once
#include <cstdint>
#include <random>

namespace engine {

// A seedable source of draws; a seed reproduces every draw. Rules take one by reference, so a
// test can hand them its own while the game passes the shared one.
class RandomSource {
 public:
  explicit RandomSource(uint64_t seed = kDefaultSeed) : gen_(seed) {}
  static constexpr uint64_t kDefaultSeed = 20261223;

  void Seed(uint64_t seed) { gen_.seed(seed); }
  // [minInclusive, maxExclusive); returns min when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // [min, max]
  float Range(float minInclusive, float maxInclusive);
  float Value();  // [0, 1]
  std::mt19937_64& Engine() { return gen_; }

 private:
  std::mt19937_64 gen_;
};

// The one random source of the game, shared by everything that draws.
class Random {
 public:
  static RandomSource& Shared();
  static void InitState(uint64_t seed);
  // The seed last given (or the built-in one), to name in the log so a game can be replayed.
  static uint64_t Seed();
  // A seed from the system's entropy, different at every launch.
  static uint64_t FreshSeed();
  static int Range(int minInclusive, int maxExclusive) { return Shared().Range(minInclusive, maxExclusive); }
  static float Range(float minInclusive, float maxInclusive) { return Shared().Range(minInclusive, maxInclusive); }
  static float Value() { return Shared().Value(); }
  static std::mt19937_64& Engine() { return Shared().Engine(); }
};

}  // namespace engine
