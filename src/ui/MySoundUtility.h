#pragma once
#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/World.h"

namespace KV_Utility {

// The long-lived player of one-shot sounds. Each play takes a player object from the pool
// and gives it back once the clip has ended. Every form does nothing without `instance`.
class MySoundUtility : public engine::Component {
 public:
  static inline MySoundUtility* instance = nullptr;
  static inline float SoundVolume = 1;  // volume of the short forms
  static inline bool SoundOff = false;

  engine::AudioClipRef buttonSound;
  engine::Prefab audioSourcePrefab;  // made on first use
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

  ~MySoundUtility() override;

 protected:
  void Awake() override;

 private:
  void PlayInternal(bool positioned, engine::Vec3 pos, const engine::AudioClipRef& sound, float volume, float delay);
};

}  // namespace KV_Utility
