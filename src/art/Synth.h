#pragma once
// A tiny additive synthesizer: voices are written into a float buffer, then normalized.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace art::synth {

enum class Wave { Sine, Triangle, SoftSquare };

class Buf {
 public:
  explicit Buf(int sampleRate) : rate_(sampleRate) {}
  // With a loop length, everything written past it wraps to the start (a seamless loop).
  void SetLoop(float seconds);
  // A tone gliding from f0 to f1 over `dur`: linear attack, exponential decay (time
  // constant `decay`), a short fade at the end against clicks.
  void Tone(float t0, float dur, float f0, float f1, float amp, Wave w, float attack, float decay);
  // A struck bar (wood, marimba): fundamental plus quickly dying overtones.
  void Pluck(float t0, float freq, float amp, float decay);
  // Noise through a one-pole low-pass whose cutoff moves from c0 to c1 Hz.
  void Noise(float t0, float dur, float amp, float c0, float c1, float attack, float decay);
  // Adds another buffer's samples from t0 (repeated notes are made once and stamped).
  void Mix(const Buf& voice, float t0, float gain = 1);
  // Peak-normalized 16-bit PCM.
  std::vector<int16_t> ToPcm(float peak) const;
  int rate() const { return rate_; }
  size_t size() const { return s_.size(); }

 private:
  float& At(size_t i);
  // Where n samples from t0 on are written: the buffer grows to hold them, or they wrap a loop.
  float* Span(float t0, size_t n);
  // Next sample, wrapping around a loop.
  void Advance(float*& p) {
    if (++p == s_.data() + s_.size() && loop_) p = s_.data();
  }
  int rate_;
  size_t loop_ = 0;
  std::vector<float> s_;
  uint32_t seed_ = 12345;
};

// The hub's background tune: 16 s, loops without a seam.
void HubTune(Buf& b);

}  // namespace art::synth
