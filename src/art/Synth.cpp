#include "art/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace art::synth {
namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr int kTable = 4096;

// Sine by table lookup: music needs millions of samples, made within milliseconds.
const std::array<float, kTable + 1>& SineTable() {
  static const auto t = [] {
    std::array<float, kTable + 1> a{};
    for (int i = 0; i <= kTable; ++i) a[i] = std::sin(kTwoPi * i / kTable);
    return a;
  }();
  return t;
}

inline float Osc(float phase, Wave w) {  // phase in cycles, 0..1
  const auto& t = SineTable();
  auto sine = [&](float ph) {
    ph -= std::floor(ph);
    float x = ph * kTable;
    int i = static_cast<int>(x);
    return t[i] + (t[i + 1] - t[i]) * (x - i);
  };
  switch (w) {
    case Wave::Sine: return sine(phase);
    case Wave::Triangle: {
      float p = phase - std::floor(phase);
      return p < 0.5f ? 4 * p - 1 : 3 - 4 * p;
    }
    case Wave::SoftSquare: return sine(phase) + sine(phase * 3) / 3.f + sine(phase * 5) / 6.f;
  }
  return 0;
}

}  // namespace

void Buf::SetLoop(float seconds) {
  loop_ = static_cast<size_t>(seconds * rate_);
  s_.assign(loop_, 0.f);
}

float& Buf::At(size_t i) {
  if (loop_) return s_[i % loop_];
  if (i >= s_.size()) s_.resize(i + 1, 0.f);
  return s_[i];
}

void Buf::Tone(float t0, float dur, float f0, float f1, float amp, Wave w, float attack, float decay) {
  size_t start = static_cast<size_t>(t0 * rate_), n = static_cast<size_t>(dur * rate_);
  if (!loop_) At(start + n);
  float phase = 0, fade = 0.004f * rate_;
  for (size_t i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / rate_;
    float f = f0 + (f1 - f0) * (static_cast<float>(i) / n);
    phase += f / rate_;
    float env = (attack > 0 && t < attack) ? t / attack : std::exp(-(t - attack) / decay);
    if (n - i < fade) env *= (n - i) / fade;
    At(start + i) += amp * env * Osc(phase, w);
  }
}

void Buf::Pluck(float t0, float freq, float amp, float decay) {
  Tone(t0, decay * 5, freq, freq, amp, Wave::Sine, 0.002f, decay);
  Tone(t0, decay * 2, freq * 3.98f, freq * 3.98f, amp * 0.28f, Wave::Sine, 0.001f, decay * 0.3f);
  Tone(t0, decay, freq * 9.9f, freq * 9.9f, amp * 0.08f, Wave::Sine, 0.0005f, decay * 0.12f);
}

void Buf::Noise(float t0, float dur, float amp, float c0, float c1, float attack, float decay) {
  size_t start = static_cast<size_t>(t0 * rate_), n = static_cast<size_t>(dur * rate_);
  if (!loop_) At(start + n);
  float y = 0, fade = 0.004f * rate_;
  for (size_t i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / rate_;
    float cutoff = c0 + (c1 - c0) * (static_cast<float>(i) / n);
    float k = 1 - std::exp(-kTwoPi * cutoff / rate_);
    seed_ = seed_ * 1664525u + 1013904223u;
    float white = static_cast<float>(seed_ >> 8) / 8388608.f - 1.f;
    y += k * (white - y);
    float env = (attack > 0 && t < attack) ? t / attack : std::exp(-(t - attack) / decay);
    if (n - i < fade) env *= (n - i) / fade;
    At(start + i) += amp * env * y;
  }
}

std::vector<int16_t> Buf::ToPcm(float peak) const {
  float m = 1e-6f;
  for (float v : s_) m = std::max(m, std::fabs(v));
  float g = peak * 32767.f / m;
  std::vector<int16_t> out(s_.size());
  for (size_t i = 0; i < s_.size(); ++i) out[i] = static_cast<int16_t>(std::lround(std::clamp(s_[i] * g, -32767.f, 32767.f)));
  return out;
}

void HubTune(Buf& b) {
  // 120 bpm, 8 bars of 2 s: C - Am - F - G, twice; a marimba melody on a soft pad and bass.
  b.SetLoop(16.f);
  auto N = [](int midi) { return 440.f * std::pow(2.f, (midi - 69) / 12.f); };
  const int roots[4] = {48, 45, 41, 43};
  const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
  // Scale degrees of C major pentatonic per eighth note; -1 rests.
  const int melody[2][16] = {{76, -1, 79, 76, 74, -1, 72, -1, 72, 74, 76, -1, 79, -1, 76, -1},
                             {81, -1, 79, 76, 79, -1, 76, 74, 72, -1, 74, 76, 74, -1, 72, -1}};
  for (int bar = 0; bar < 8; ++bar) {
    float t = bar * 2.f;
    int c = bar % 4;
    b.Tone(t, 1.0f, N(roots[c]), N(roots[c]), 0.34f, Wave::Sine, 0.01f, 0.45f);
    b.Tone(t + 1, 1.0f, N(roots[c] + 7), N(roots[c] + 7), 0.26f, Wave::Sine, 0.01f, 0.4f);
    for (int k = 0; k < 3; ++k) b.Tone(t, 2.2f, N(chords[c][k]), N(chords[c][k]), 0.07f, Wave::Triangle, 0.35f, 1.4f);
    const int* mel = melody[(bar / 2) % 2];
    for (int e = 0; e < 8; ++e) {
      int n = mel[(bar % 2) * 8 + e];
      if (n > 0) b.Pluck(t + e * 0.25f, N(n), 0.22f, 0.22f);
    }
    // A soft shaker on the off-beats.
    for (int e = 1; e < 8; e += 2) b.Noise(t + e * 0.25f, 0.05f, 0.025f, 7000, 7000, 0.005f, 0.015f);
  }
}

}  // namespace art::synth
