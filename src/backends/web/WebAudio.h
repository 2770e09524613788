#pragma once
// engine::IAudio on Web Audio. Each synthesized clip is uploaded once as an AudioBuffer; a
// voice is a buffer source through a gain node. Browsers allow sound only after a gesture:
// the page makes and resumes the context in its first pointer handler, and sounds asked for
// before that (or on a browser without Web Audio) are skipped silently.
#include <unordered_map>

#include "engine/Platform.h"

namespace backends::web {

class WebAudio : public engine::IAudio {
 public:
  engine::VoiceId Play(const engine::AudioClipRef& clip, float volume, bool loop) override;
  void Stop(engine::VoiceId v) override;
  void Pause(engine::VoiceId v) override;
  void Resume(engine::VoiceId v) override;
  void SetVolume(engine::VoiceId v, float volume) override;
  bool IsPlaying(engine::VoiceId v) override;

 private:
  std::unordered_map<const engine::AudioClip*, int> clips_;
  engine::AudioClipRef keep_[64];  // uploaded clips stay alive while their buffer is used
  int kept_ = 0;
  int nextClip_ = 1;
  engine::VoiceId nextVoice_ = 1;
};

}  // namespace backends::web
