#include "art/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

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
    ph -= static_cast<float>(static_cast<int>(ph));  // phases are never negative
    float x = ph * kTable;
    int i = static_cast<int>(x);
    return t[i] + (t[i + 1] - t[i]) * (x - i);
  };
  switch (w) {
    case Wave::Sine: return sine(phase);
    case Wave::Triangle: {
      float p = phase - static_cast<float>(static_cast<int>(phase));
      return p < 0.5f ? 4 * p - 1 : 3 - 4 * p;
    }
    case Wave::SoftSquare: return sine(phase) + sine(phase * 3) / 3.f + sine(phase * 5) / 6.f;
  }
  return 0;
}

// A voice of n samples: a linear attack, an exponential decay (time constant `decay`), and a
// short fade at the end against clicks.
class Envelope {
 public:
  Envelope(size_t n, float attack, float decay, int rate)
      : n_(n),
        attackN_(static_cast<size_t>(attack * rate)),
        // The decay as a per-sample factor: exp() per sample would dominate the music's cost.
        k_(std::exp(-1.f / (decay * rate))),
        fade_(0.004f * rate) {}
  float operator()(size_t i) {
    float e = i < attackN_ ? static_cast<float>(i) / attackN_ : (env_ *= k_);
    if (n_ - i < fade_) e *= (n_ - i) / fade_;
    return e;
  }

 private:
  size_t n_, attackN_;
  float k_, fade_, env_ = 1;
};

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

float* Buf::Span(float t0, size_t n) {
  size_t start = static_cast<size_t>(t0 * rate_);
  if (!loop_) At(start + n);
  return &At(start);
}

void Buf::Tone(float t0, float dur, float f0, float f1, float amp, Wave w, float attack, float decay) {
  size_t n = static_cast<size_t>(dur * rate_);
  float* out = Span(t0, n);
  float phase = 0;
  Envelope envelope(n, attack, decay, rate_);
  for (size_t i = 0; i < n; ++i) {
    float f = f0 + (f1 - f0) * (static_cast<float>(i) / n);
    phase += f / rate_;
    if (phase >= 1.f) phase -= 1.f;
    *out += amp * envelope(i) * Osc(phase, w);
    Advance(out);
  }
}

void Buf::Pluck(float t0, float freq, float amp, float decay) {
  Tone(t0, decay * 4, freq, freq, amp, Wave::Sine, 0.002f, decay);
  Tone(t0, decay * 1.5f, freq * 3.98f, freq * 3.98f, amp * 0.28f, Wave::Sine, 0.001f, decay * 0.3f);
  Tone(t0, decay * 0.7f, freq * 9.9f, freq * 9.9f, amp * 0.08f, Wave::Sine, 0.0005f, decay * 0.12f);
}

void Buf::Noise(float t0, float dur, float amp, float c0, float c1, float attack, float decay) {
  size_t n = static_cast<size_t>(dur * rate_);
  float* out = Span(t0, n);
  float y = 0;
  Envelope envelope(n, attack, decay, rate_);
  for (size_t i = 0; i < n; ++i) {
    float cutoff = c0 + (c1 - c0) * (static_cast<float>(i) / n);
    float k = std::min(kTwoPi * cutoff / rate_, 1.f);  // one-pole coefficient, small-angle form
    seed_ = seed_ * 1664525u + 1013904223u;
    float white = static_cast<float>(seed_ >> 8) / 8388608.f - 1.f;
    y += k * (white - y);
    *out += amp * envelope(i) * y;
    Advance(out);
  }
}

void Buf::Mix(const Buf& voice, float t0, float gain) {
  if (voice.s_.empty()) return;
  size_t n = voice.s_.size();
  float* out = Span(t0, n);
  for (size_t i = 0; i < n; ++i) {
    *out += gain * voice.s_[i];
    Advance(out);
  }
}

std::vector<int16_t> Buf::ToPcm(float peak) const {
  float m = 1e-6f;
  for (float v : s_) m = std::max(m, std::fabs(v));
  float g = peak * 32767.f / m;
  // One-shots end where they fall below hearing (-50 dB); loops keep their length.
  size_t n = s_.size();
  if (!loop_)
    while (n > 0 && std::fabs(s_[n - 1]) < m * 0.003f) --n;
  std::vector<int16_t> out(n);
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<int16_t>(std::lround(std::clamp(s_[i] * g, -32767.f, 32767.f)));
  return out;
}

void HubTune(Buf& b) {
  // 120 bpm, 8 bars of 2 s: C - Am - F - G, twice; a marimba melody on a soft pad and bass.
  b.SetLoop(16.f);
  auto N = [](int midi) { return 440.f * std::pow(2.f, (midi - 69) / 12.f); };
  // Every note is made once and stamped wherever it repeats.
  std::map<int, Buf> plucks, pads, basses;
  auto voice = [&](std::map<int, Buf>& cache, int midi, auto make) -> const Buf& {
    auto it = cache.find(midi);
    if (it == cache.end()) {
      it = cache.emplace(midi, Buf(b.rate())).first;
      make(it->second, N(midi));
    }
    return it->second;
  };
  const int roots[4] = {48, 45, 41, 43};
  const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
  // C major pentatonic per eighth note; -1 rests.
  const int melody[2][16] = {{76, -1, 79, 76, 74, -1, 72, -1, 72, 74, 76, -1, 79, -1, 76, -1},
                             {81, -1, 79, 76, 79, -1, 76, 74, 72, -1, 74, 76, 74, -1, 72, -1}};
  auto bass = [](Buf& v, float f) { v.Tone(0, 1.0f, f, f, 0.34f, Wave::Sine, 0.01f, 0.45f); };
  auto pad = [](Buf& v, float f) { v.Tone(0, 2.2f, f, f, 0.07f, Wave::Triangle, 0.35f, 1.4f); };
  auto pluck = [](Buf& v, float f) { v.Pluck(0, f, 0.22f, 0.22f); };
  Buf shaker(b.rate());
  shaker.Noise(0, 0.05f, 0.025f, 7000, 7000, 0.005f, 0.015f);
  for (int bar = 0; bar < 8; ++bar) {
    float t = bar * 2.f;
    int c = bar % 4;
    b.Mix(voice(basses, roots[c], bass), t);
    b.Mix(voice(basses, roots[c] + 7, bass), t + 1, 0.26f / 0.34f);
    for (int k = 0; k < 3; ++k) b.Mix(voice(pads, chords[c][k], pad), t);
    const int* mel = melody[(bar / 2) % 2];
    for (int e = 0; e < 8; ++e)
      if (int n = mel[(bar % 2) * 8 + e]; n > 0) b.Mix(voice(plucks, n, pluck), t + e * 0.25f);
    // A soft shaker on the off-beats.
    for (int e = 1; e < 8; e += 2) b.Mix(shaker, t + e * 0.25f);
  }
}

}  // namespace art::synth
