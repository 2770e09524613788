/*
 * Turns a sound name into a 16-bit clip by adding tones and filtered noise into one float buffer.
 * Get answers from its cache or calls Make, which runs the recipe in Synthesize and scales the
 * result to a fixed peak. Because of that scaling, amplitudes within a recipe matter only relative
 * to each other, and overlapping parts may sum past 1. A new sound needs both a branch in
 * Synthesize and an entry in kNames: without the entry it is never made, without the branch it has
 * no samples.
 */
#include "art/Sounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "art/Synth.h"

namespace art {
namespace {

using synth::Buf;
using synth::Wave;

// Note frequency from a MIDI number (69 = A4).
float N(int midi) { return 440.f * std::pow(2.f, (midi - 69) / 12.f); }

// The pluck carries the pitch; the 20 ms noise burst at its start is the contact of the strike.
void Knock(Buf& b, float t, float f, float amp, float decay = 0.05f) {
  b.Pluck(t, f, amp, decay);
  b.Noise(t, 0.02f, amp * 0.35f, 2500, 1200, 0.001f, 0.008f);
}

// Each partial runs for four decay constants, by when it has dropped to about 2%. The upper one
// lies slightly off the octave and dies twice as fast, which gives a bell-like start.
void Ping(Buf& b, float t, float f, float amp, float decay = 0.12f) {
  b.Tone(t, decay * 4, f, f, amp, Wave::Sine, 0.002f, decay);
  b.Tone(t, decay * 2, f * 2.01f, f * 2.01f, amp * 0.25f, Wave::Sine, 0.002f, decay * 0.5f);
}

// The step separates the starts, not the ends, so notes ring into each other: with step 0.045 and
// decay 0.08 each fundamental lasts 0.32 s, across several later starts.
void Arp(Buf& b, float t, std::initializer_list<int> notes, float step, float amp, float decay) {
  for (int n : notes) {
    b.Pluck(t, N(n), amp, decay);
    t += step;
  }
}

Buf Synthesize(std::string_view name) {
  Buf b(Sounds::kSampleRate);
  if (name == "buttonSound") {
    b.Tone(0, 0.08f, 950, 620, 0.8f, Wave::Sine, 0.002f, 0.025f);
    b.Noise(0, 0.01f, 0.15f, 4000, 4000, 0.0005f, 0.004f);
  } else if (name == "mineBtnClip") {
    b.Tone(0, 0.06f, 760, 560, 0.8f, Wave::Triangle, 0.002f, 0.02f);
  } else if (name == "openClip") {
    b.Tone(0, 0.06f, 1300, 900, 0.6f, Wave::Sine, 0.001f, 0.015f);
    b.Noise(0, 0.015f, 0.2f, 6000, 3000, 0.0005f, 0.004f);
  } else if (name == "tagClip") {
    b.Tone(0, 0.1f, 650, 1150, 0.7f, Wave::Triangle, 0.003f, 0.04f);
    Knock(b, 0.06f, 900, 0.35f, 0.03f);
  } else if (name == "askClip") {
    b.Tone(0, 0.08f, N(72), N(72), 0.6f, Wave::Sine, 0.003f, 0.04f);
    b.Tone(0.08f, 0.12f, N(79), N(79), 0.6f, Wave::Sine, 0.003f, 0.05f);
  } else if (name == "tapNullClip") {
    Arp(b, 0, {76, 79, 84, 88}, 0.045f, 0.45f, 0.08f);
    b.Noise(0, 0.25f, 0.08f, 1500, 7000, 0.05f, 0.1f);
  } else if (name == "openBombClip") {
    b.Noise(0, 0.9f, 0.9f, 1800, 200, 0.002f, 0.25f);
    b.Tone(0, 0.7f, 110, 40, 0.9f, Wave::Sine, 0.002f, 0.22f);
  } else if (name == "mineWinClip") {
    Arp(b, 0, {72, 76, 79}, 0.11f, 0.5f, 0.25f);
    // All four notes start together, shortly after the last arpeggio note at 0.22 s, to close on a
    // full chord.
    for (int n : {72, 76, 79, 84}) b.Pluck(0.36f, N(n), 0.32f, 0.32f);
    b.Tone(0.36f, 0.9f, N(84), N(84), 0.12f, Wave::Triangle, 0.02f, 0.3f);
  } else if (name == "mineLossClip") {
    int notes[] = {67, 66, 65, 64};
    // Notes start every 0.2 s but last 0.22 s, so no gap opens between them. The fourth starts at
    // 0.6 s, is held for 0.7 s and sags to 97% of its pitch, about half a semitone.
    for (int i = 0; i < 4; ++i)
      b.Tone(i * 0.2f, i == 3 ? 0.7f : 0.22f, N(notes[i]), N(notes[i]) * (i == 3 ? 0.97f : 1.f), 0.55f, Wave::Triangle,
             0.01f, i == 3 ? 0.3f : 0.12f);
  } else if (name == "woodTapSound") {
    Knock(b, 0, 540, 0.8f, 0.04f);
  } else if (name == "woodDropSound") {
    b.Tone(0, 0.14f, 190, 95, 0.9f, Wave::Sine, 0.001f, 0.045f);
    Knock(b, 0, 320, 0.5f, 0.035f);
  } else if (name == "woodClickSound") {
    b.Noise(0, 0.012f, 0.4f, 8000, 5000, 0.0003f, 0.003f);
    Knock(b, 0.002f, 760, 0.7f, 0.03f);
  } else if (name == "woodMoveSound") {
    b.Noise(0, 0.2f, 0.4f, 600, 1400, 0.06f, 0.08f);
    Knock(b, 0.16f, 400, 0.45f, 0.04f);
  } else if (name == "delBlcokSound") {
    b.Noise(0, 0.18f, 0.7f, 3500, 600, 0.001f, 0.06f);
    b.Tone(0, 0.18f, 420, 140, 0.5f, Wave::Triangle, 0.001f, 0.06f);
    Knock(b, 0.05f, 260, 0.35f, 0.04f);
  } else if (name == "planeShowSound") {
    b.Noise(0, 0.3f, 0.35f, 400, 4000, 0.12f, 0.08f);
    Ping(b, 0.18f, N(84), 0.35f, 0.12f);
  } else if (name == "coinOutSound") {
    const int notes[] = {88, 91, 86, 93, 89};
    for (int i = 0; i < 5; ++i) Ping(b, i * 0.06f, N(notes[i]), 0.35f, 0.05f);
  } else if (name == "coinInSound") {
    Ping(b, 0, N(91), 0.55f, 0.08f);
    Ping(b, 0.05f, N(96), 0.45f, 0.1f);
  } else if (name == "getCoinSound") {
    b.Tone(0, 0.08f, N(83), N(83), 0.45f, Wave::SoftSquare, 0.002f, 0.06f);
    b.Tone(0.07f, 0.35f, N(88), N(88), 0.45f, Wave::SoftSquare, 0.002f, 0.12f);
  } else if (name == "unlockSound") {
    b.Tone(0, 0.14f, 380, 820, 0.6f, Wave::Sine, 0.003f, 0.07f);
    Ping(b, 0.09f, N(86), 0.3f, 0.09f);
  } else if (name == "scoreOutSound") {
    b.Tone(0, 0.1f, 600, 950, 0.45f, Wave::Sine, 0.004f, 0.04f);
  } else if (name == "scoreInSound") {
    Ping(b, 0, N(84), 0.4f, 0.05f);
    Ping(b, 0.06f, N(88), 0.4f, 0.07f);
  } else if (name == "successSound") {
    Arp(b, 0, {79, 83, 86, 91}, 0.07f, 0.5f, 0.22f);
    b.Noise(0.2f, 0.3f, 0.06f, 6000, 9000, 0.02f, 0.12f);
  } else if (name == "passLevelSound") {
    Arp(b, 0, {72, 76, 79, 84}, 0.09f, 0.5f, 0.3f);
    // Falls on the next step of the arpeggio, 4 * 0.09 = 0.36 s, an octave above its last note.
    Ping(b, 0.36f, N(96), 0.2f, 0.2f);
  } else if (name == "warningSound") {
    b.Tone(0, 0.14f, N(64), N(64), 0.5f, Wave::SoftSquare, 0.004f, 0.08f);
    b.Tone(0.15f, 0.2f, N(60), N(60), 0.5f, Wave::SoftSquare, 0.004f, 0.09f);
  } else if (name == "bgMusic") {
    // HubTune sets the loop length, which clears the buffer, so nothing may be written to b before
    // it. A looped buffer also keeps its full length in ToPcm, where the others lose their silent
    // tail.
    synth::HubTune(b);
  }
  return b;
}

// The strings must match those in Synthesize exactly. Change the size with the list: a larger
// count would leave empty names at the end, which the lookups would accept.
constexpr std::array<std::string_view, 25> kNames{
    "buttonSound", "woodMoveSound", "passLevelSound", "warningSound", "getCoinSound", "woodDropSound",
    "woodTapSound", "planeShowSound", "delBlcokSound", "woodClickSound", "coinOutSound", "coinInSound",
    "unlockSound", "scoreOutSound", "scoreInSound", "successSound", "askClip", "openClip", "tagClip",
    "mineBtnClip", "tapNullClip", "openBombClip", "mineWinClip", "mineLossClip", "bgMusic"};

}  // namespace

std::span<const std::string_view> Sounds::Names() { return kNames; }

engine::AudioClip Sounds::Make(std::string_view name) {
  engine::AudioClip clip;
  clip.name = std::string(name);
  clip.sampleRate = kSampleRate;
  if (std::find(kNames.begin(), kNames.end(), name) == kNames.end()) return clip;
  // Music is scaled to a lower peak than the effects so that they stand out over it.
  clip.samples = Synthesize(name).ToPcm(name == "bgMusic" ? 0.45f : 0.72f);
  return clip;
}

engine::AudioClipRef Sounds::Get(std::string_view name) {
  static std::map<std::string, engine::AudioClipRef, std::less<>> made;
  if (auto it = made.find(name); it != made.end()) return it->second;
  // Checked before Make, so an unknown name gives null instead of caching a clip without samples.
  if (std::find(kNames.begin(), kNames.end(), name) == kNames.end()) return nullptr;
  auto clip = std::make_shared<const engine::AudioClip>(Make(name));
  made.emplace(std::string(name), clip);
  return clip;
}

}  // namespace art
