#include "engine/Random.h"

namespace engine {

namespace {
uint64_t& LastSeed() {
  static uint64_t s = RandomSource::kDefaultSeed;
  return s;
}
}  // namespace

RandomSource& Random::Shared() {
  static RandomSource source;
  return source;
}

void Random::InitState(uint64_t seed) {
  LastSeed() = seed;
  Shared().Seed(seed);
}

uint64_t Random::Seed() { return LastSeed(); }

uint64_t Random::FreshSeed() {
  std::random_device rd;
  uint64_t hi = rd(), lo = rd();
  // Kept within what --seed and the driver's seed accept (a whole number >= 0 that fits).
  return ((hi << 32) | lo) & 0x7FFFFFFFFFFFFFFFull;
}

int RandomSource::Range(int lo, int hi) {
  if (hi <= lo) return lo;
  // Own reduction, not std::uniform_int_distribution, so a seed gives the same game on every
  // standard library.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
  const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t v;
  do v = gen_(); while (v >= limit);
  return static_cast<int>(lo + static_cast<int64_t>(v % span));
}

float RandomSource::Value() { return static_cast<float>(static_cast<double>(gen_() >> 11) * (1.0 / 9007199254740991.0)); }

float RandomSource::Range(float lo, float hi) { return lo + (hi - lo) * Value(); }

}  // namespace engine
