#pragma once
// Every sound clip of the game, synthesized on first use (tones, noise, envelopes), so the
// build ships no audio files.
#include <span>
#include <string_view>

#include "engine/Platform.h"

namespace art {

class Sounds {
 public:
  static constexpr int kSampleRate = 22050;
  // The clip of that name (the sound manager's member names, and "bgMusic"); null if unknown.
  // Made once, then shared.
  static engine::AudioClipRef Get(std::string_view name);
  static std::span<const std::string_view> Names();
  // A fresh synthesis, not cached (for measuring and exporting).
  static engine::AudioClip Make(std::string_view name);
};

}  // namespace art
