#include "backends/sdl/Audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/Log.h"

namespace backends::sdl {

using namespace engine;
namespace {

// A mono 16-bit WAV in memory, so the mixer converts rate and channels for us.
std::vector<uint8_t> WavBytes(const AudioClip& c) {
  const uint32_t dataBytes = static_cast<uint32_t>(c.samples.size() * 2);
  std::vector<uint8_t> w(44 + dataBytes);
  auto put32 = [&](size_t at, uint32_t v) { for (int i = 0; i < 4; ++i) w[at + i] = static_cast<uint8_t>(v >> (8 * i)); };
  auto put16 = [&](size_t at, uint16_t v) { w[at] = static_cast<uint8_t>(v), w[at + 1] = static_cast<uint8_t>(v >> 8); };
  std::memcpy(&w[0], "RIFF", 4);
  put32(4, 36 + dataBytes);
  std::memcpy(&w[8], "WAVEfmt ", 8);
  put32(16, 16);
  put16(20, 1);
  put16(22, 1);
  put32(24, static_cast<uint32_t>(c.sampleRate));
  put32(28, static_cast<uint32_t>(c.sampleRate * 2));
  put16(32, 2);
  put16(34, 16);
  std::memcpy(&w[36], "data", 4);
  put32(40, dataBytes);
  for (size_t i = 0; i < c.samples.size(); ++i) put16(44 + 2 * i, static_cast<uint16_t>(c.samples[i]));
  return w;
}

constexpr int kStartChannels = 16;

}  // namespace

Audio::Audio() {
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      Log::Warning(std::string("(Audio) no sound: ") + SDL_GetError());
      return;
    }
    subsystem_ = true;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::Warning(std::string("(Audio) cannot open the sound device, playing silently: ") + Mix_GetError());
    return;
  }
  open_ = true;
  Mix_AllocateChannels(kStartChannels);
  voiceOf_.assign(kStartChannels, 0);
}

Audio::~Audio() {
  if (open_) {
    Mix_HaltChannel(-1);
    for (auto& [k, v] : chunks_) Mix_FreeChunk(v.second);
    Mix_CloseAudio();
  }
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* Audio::ChunkFor(const AudioClipRef& clip) {
  if (auto it = chunks_.find(clip.get()); it != chunks_.end()) return it->second.second;
  auto wav = WavBytes(*clip);
  Mix_Chunk* ch = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
  if (!ch) {
    Log::Warning("(Audio) cannot use clip " + clip->name + ": " + Mix_GetError());
    return nullptr;
  }
  chunks_[clip.get()] = {clip, ch};  // the ref keeps the key's address valid
  return ch;
}

VoiceId Audio::Play(const AudioClipRef& clip, float volume, bool loop) {
  VoiceId id = next_++;
  if (!open_ || !clip || clip->samples.empty()) return id;
  Mix_Chunk* chunk = ChunkFor(clip);
  if (!chunk) return id;
  int ch = -1;
  for (int tries = 0; tries < 2 && ch < 0; ++tries) {
    // Reserve the channel before it starts so no other voice can take it.
    for (int i = 0; i < static_cast<int>(voiceOf_.size()); ++i)
      if (!Mix_Playing(i)) {
        ch = i;
        break;
      }
    if (ch < 0) {
      int n = static_cast<int>(voiceOf_.size()) * 2;
      Mix_AllocateChannels(n);
      voiceOf_.resize(static_cast<size_t>(n), 0);
    }
  }
  if (ch < 0) return id;
  Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
  if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) return id;
  voiceOf_[static_cast<size_t>(ch)] = id;
  return id;
}

int Audio::ChannelOf(VoiceId v) const {
  if (v == 0) return -1;
  for (size_t i = 0; i < voiceOf_.size(); ++i)
    if (voiceOf_[i] == v) return static_cast<int>(i);
  return -1;
}

void Audio::Stop(VoiceId v) {
  if (int ch = ChannelOf(v); ch >= 0) {
    Mix_HaltChannel(ch);
    voiceOf_[static_cast<size_t>(ch)] = 0;
  }
}

void Audio::Pause(VoiceId v) {
  if (int ch = ChannelOf(v); ch >= 0) Mix_Pause(ch);
}

void Audio::Resume(VoiceId v) {
  if (int ch = ChannelOf(v); ch >= 0) Mix_Resume(ch);
}

void Audio::SetVolume(VoiceId v, float volume) {
  if (int ch = ChannelOf(v); ch >= 0)
    Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
}

bool Audio::IsPlaying(VoiceId v) {
  int ch = ChannelOf(v);
  return ch >= 0 && Mix_Playing(ch) && !Mix_Paused(ch);
}

}  // namespace backends::sdl
