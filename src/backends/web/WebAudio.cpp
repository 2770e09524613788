/*
 * Hands out named clips before their samples exist, synthesizes them in time-limited slices or on
 * demand, and plays them through the page's audio object. A clip goes from Get to a fill, then on
 * its first audible Play to the page under an integer id, and later plays send only that id. Voice
 * numbers are made here, so a caller gets a handle even when nothing sounds.
 */
#include "backends/web/WebAudio.h"

#include <emscripten/emscripten.h>

#include <algorithm>

#include "art/Sounds.h"

EM_JS(int, pp_audio_ready, (), { return Module.ppAudio.ready() ? 1 : 0; });
EM_JS(void, pp_audio_clip, (int id, const int16_t* samples, int count, int rate),
      { Module.ppAudio.clip(id, samples, count, rate); });
EM_JS(void, pp_audio_play, (double voice, int clip, float volume, int loop),
      { Module.ppAudio.play(voice, clip, volume, loop); });
EM_JS(void, pp_audio_stop, (double voice), { Module.ppAudio.stop(voice); });
EM_JS(void, pp_audio_pause, (double voice, int paused), { Module.ppAudio.pause(voice, paused); });
EM_JS(void, pp_audio_volume, (double voice, float volume), { Module.ppAudio.volume(voice, volume); });
EM_JS(int, pp_audio_playing, (double voice), { return Module.ppAudio.playing(voice) ? 1 : 0; });

namespace backends::web {

// A repeated name returns the same object, which the pointer-keyed maps here and in WebAudio rely
// on.
engine::AudioClipRef LazyClips::Get(std::string_view name) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  const auto names = art::Sounds::Names();
  if (std::find(names.begin(), names.end(), name) == names.end()) return nullptr;
  auto clip = std::make_shared<engine::AudioClip>();
  clip->name = std::string(name);
  clip->sampleRate = art::Sounds::kSampleRate;
  byPointer_.emplace(clip.get(), LazyClip{clip.get(), false});
  clips_.emplace(std::string(name), clip);
  return clip;
}

// Writes into the shared clip, so references handed out earlier see the samples too.
void LazyClips::Fill(LazyClip& c) {
  if (c.made) return;
  c.clip->samples = art::Sounds::Make(c.clip->name).samples;
  c.made = true;
  ++filled_;
}

bool LazyClips::FillSome(double budgetMs) {
  const double start = emscripten_get_now();
  // In the art layer's order, which keeps the long music for last.
  for (std::string_view name : art::Sounds::Names()) {
    auto it = clips_.find(name);
    if (it == clips_.end()) continue;
    LazyClip& c = byPointer_.at(it->second.get());
    if (c.made) continue;
    Fill(c);
    // The clock is read only after a fill, so even a budget of 0 makes one clip, and a long clip
    // can overrun the budget.
    if (emscripten_get_now() - start >= budgetMs) break;
  }
  return pending();
}

void LazyClips::Ensure(const engine::AudioClip* clip) {
  if (auto it = byPointer_.find(clip); it != byPointer_.end()) Fill(it->second);
}

engine::VoiceId WebAudio::Play(const engine::AudioClipRef& clip, float volume, bool loop) {
  const engine::VoiceId voice = nextVoice_++;
  // Must come before the empty test below, or a clip not yet synthesized would be skipped as
  // silent.
  if (clip && clip->samples.empty() && lazy_) lazy_->Ensure(clip.get());
  if (!clip || clip->samples.empty() || !pp_audio_ready()) return voice;
  // The key is the clip's address, not its name, so two clip objects with one name are uploaded
  // separately.
  auto it = clips_.find(clip.get());
  if (it == clips_.end()) {
    const int id = nextClip_++;
    pp_audio_clip(id, clip->samples.data(), static_cast<int>(clip->samples.size()), clip->sampleRate);
    it = clips_.emplace(clip.get(), id).first;
    if (kept_ < 64) keep_[kept_++] = clip;
  }
  pp_audio_play(static_cast<double>(voice), it->second, volume, loop ? 1 : 0);
  return voice;
}

void WebAudio::Stop(engine::VoiceId v) { pp_audio_stop(static_cast<double>(v)); }
void WebAudio::Pause(engine::VoiceId v) { pp_audio_pause(static_cast<double>(v), 1); }
void WebAudio::Resume(engine::VoiceId v) { pp_audio_pause(static_cast<double>(v), 0); }
void WebAudio::SetVolume(engine::VoiceId v, float volume) { pp_audio_volume(static_cast<double>(v), volume); }
bool WebAudio::IsPlaying(engine::VoiceId v) { return pp_audio_playing(static_cast<double>(v)) != 0; }

}  // namespace backends::web
