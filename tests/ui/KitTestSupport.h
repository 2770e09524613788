/*
 * Helpers that step a world at a fixed 60 frames a second, build silent clips and count live
 * children by name.
 */
#pragma once
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Platform.h"
#include "engine/World.h"

namespace kit_test {

constexpr float kDt = 1.f / 60;

// Runs whole frames covering `seconds`.
inline void RunFor(engine::World& w, double seconds) {
  // The small subtraction absorbs floating-point noise, so 0.15 s gives 9 frames rather than 10,
  // while a part of a frame still rounds up to a whole one.
  const int frames = static_cast<int>(std::ceil(seconds * 60 - 1e-6));
  for (int i = 0; i < frames; ++i) w.Step(kDt);
}

// A silent clip of the given length.
inline engine::AudioClipRef MakeClip(std::string name, float seconds = 0.5f) {
  auto clip = std::make_shared<engine::AudioClip>();
  clip->name = std::move(name);
  clip->samples.assign(static_cast<size_t>(seconds * clip->sampleRate), 0);
  return clip;
}

inline int CountNamed(const engine::Node& parent, const std::string& name) {
  int n = 0;
  // Counts direct children only, and leaves out nodes that are already marked for destruction but
  // still listed.
  for (auto& c : parent.children()) n += (c->name == name && !c->destroyPending());
  return n;
}

}  // namespace kit_test
