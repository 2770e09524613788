#pragma once
#include "engine/Component.h"
#include "engine/Platform.h"

namespace engine {

// An audio player on a node: one clip, once or looped. Stops with its node.
class AudioSource : public Component {
 public:
  AudioClipRef clip;
  float volume = 1;
  bool loop = false;
  float spatialBlend = 0;  // 0: 2D; 1: positioned
  float minDistance = 1, maxDistance = 500;

  void Play();
  void Pause();
  void UnPause();
  void Stop();
  void SetVolume(float v);
  bool isPlaying() const;

 protected:
  void OnDestroy() override { Stop(); }

 private:
  VoiceId voice_ = 0;
  bool paused_ = false;
};

}  // namespace engine
