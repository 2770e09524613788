#pragma once
// engine::IAudio on SDL2_mixer. Clips are converted once to the device format; channels
// grow on demand so any number of sounds overlap. Without a sound device it stays silent.
#include <SDL_mixer.h>

#include <unordered_map>
#include <vector>

#include "engine/Platform.h"

namespace backends::sdl {

using namespace engine;

class Audio : public IAudio {
 public:
  Audio();
  ~Audio() override;
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;
  // False when the sound device could not be opened (everything then plays silently).
  bool ok() const { return open_; }

  VoiceId Play(const AudioClipRef& clip, float volume, bool loop) override;
  void Stop(VoiceId v) override;
  void Pause(VoiceId v) override;
  void Resume(VoiceId v) override;
  void SetVolume(VoiceId v, float volume) override;
  bool IsPlaying(VoiceId v) override;
  int channels() const { return static_cast<int>(voiceOf_.size()); }

 private:
  Mix_Chunk* ChunkFor(const AudioClipRef& clip);
  int ChannelOf(VoiceId v) const;
  bool open_ = false;
  bool subsystem_ = false;
  std::unordered_map<const AudioClip*, std::pair<AudioClipRef, Mix_Chunk*>> chunks_;
  std::vector<VoiceId> voiceOf_;  // by channel: the voice it plays last
  VoiceId next_ = 1;
};

}  // namespace backends::sdl
