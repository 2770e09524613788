#include "engine/Random.h"

namespace engine {
namespace {
constexpr uint64_t kBuiltInSeed = 20261223;
uint64_t& LastSeed() {
  static uint64_t s = kBuiltInSeed;
  return s;
}
std::mt19937_64& Gen() {
  static std::mt19937_64 g{kBuiltInSeed};
  return g;
}
}  // namespace

void Random::InitState(uint64_t seed) {
  LastSeed() = seed;
  Gen().seed(seed);
}
uint64_t Random::Seed() { return LastSeed(); }

uint64_t Random::FreshSeed() {
  std::random_device rd;
  uint64_t hi = rd(), lo = rd();
  // Kept within what --seed and the driver's seed accept (a whole number >= 0 that fits).
  return ((hi << 32) | lo) & 0x7FFFFFFFFFFFFFFFull;
}
std::mt19937_64& Random::Engine() { return Gen(); }

int Random::Range(int lo, int hi) {
  if (hi <= lo) return lo;
  // Own reduction, not std::uniform_int_distribution, so a seed gives the same game on every
  // standard library.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
  uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t v;
  do v = Gen()(); while (v >= limit);
  return static_cast<int>(lo + static_cast<int64_t>(v % span));
}

float Random::Value() { return static_cast<float>(static_cast<double>(Gen()() >> 11) * (1.0 / 9007199254740991.0)); }

float Random::Range(float lo, float hi) { return lo + (hi - lo) * Value(); }

}  // namespace engine
