#pragma once
#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/World.h"

namespace TolvSDK {

// The older one-shot player (the loading screen's button sound): the kit player's behaviour
// with its own pool (TolvSDK::MyPool), its template made when it is created, delayed plays
// through DelayToInvoke, and a wider 3D range.
class MySound : public engine::Component {
 public:
  static inline MySound* Instance = nullptr;
  static inline float SoundVolume = 1;
  static inline bool isMute = false;

  engine::AudioClipRef buttonSound;
  engine::Prefab audioSourcePrefab;  // "AudioSource"
  engine::Node* myTransform = nullptr;

  static void PlayBtnSound();
  static void Play2DSound(const engine::AudioClipRef& sound);
  static void Play2DSound(const engine::AudioClipRef& sound, float volume);
  static void Play2DSound(const engine::AudioClipRef& sound, float volume, float delay);
  static void Play3DSound(engine::Vec3 pos, const engine::AudioClipRef& sound);
  static void Play3DSound(engine::Vec3 pos, const engine::AudioClipRef& sound, float volume);
  static void Play3DSound(engine::Vec3 pos, const engine::AudioClipRef& sound, float volume, float delay);

  void Play2DSoundInternal(const engine::AudioClipRef& sound, float volume, float delay);
  void Play3DSoundInternal(engine::Vec3 pos, const engine::AudioClipRef& sound, float volume, float delay);

  ~MySound() override;

 protected:
  void Awake() override;

 private:
  void PlayInternal(bool positioned, engine::Vec3 pos, const engine::AudioClipRef& sound, float volume, float delay);
};

}  // namespace TolvSDK
