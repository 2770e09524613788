#pragma once
#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/World.h"
#include "ui/AudioPlayerSetup.h"
#include "ui/MyUtility.h"

namespace KV_Utility {

// The one-shot sound player both sound components share. Self supplies Live() (the
// registered player or null), SoundVolume, Muted() and kPositioned (the 3D range); Pool is
// the pool the players come from. Each play takes a player object from the pool and gives
// it back once the clip has ended; every form does nothing without a registered player.
template <class Self, class Pool>
class OneShotPlayer : public engine::Component {
 public:
  engine::AudioClipRef buttonSound;
  engine::Prefab audioSourcePrefab;
  engine::Node* myTransform = nullptr;

  static void PlayBtnSound() {
    if (Self* live = Self::Live()) Play2DSound(live->buttonSound);
  }
  static void Play2DSound(const engine::AudioClipRef& sound) { Play2DSound(sound, Self::SoundVolume, 0); }
  static void Play2DSound(const engine::AudioClipRef& sound, float volume) { Play2DSound(sound, volume, 0); }
  static void Play2DSound(const engine::AudioClipRef& sound, float volume, float delay) {
    if (Self* live = Self::Live()) live->Play2DSoundInternal(sound, volume, delay);
  }
  static void Play3DSound(engine::Vec3 pos, const engine::AudioClipRef& sound) {
    Play3DSound(pos, sound, Self::SoundVolume, 0);
  }
  static void Play3DSound(engine::Vec3 pos, const engine::AudioClipRef& sound, float volume) {
    Play3DSound(pos, sound, volume, 0);
  }
  static void Play3DSound(engine::Vec3 pos, const engine::AudioClipRef& sound, float volume, float delay) {
    if (Self* live = Self::Live()) live->Play3DSoundInternal(pos, sound, volume, delay);
  }

  void Play2DSoundInternal(const engine::AudioClipRef& sound, float volume, float delay) {
    Pool* pool = Pool::Live();
    engine::Vec3 at =
        pool ? engine::Vec3(pool->myTransform->WorldPosition()) : engine::Vec3(node()->WorldPosition());
    PlayInternal(false, at, sound, volume, delay);
  }
  void Play3DSoundInternal(engine::Vec3 pos, const engine::AudioClipRef& sound, float volume, float delay) {
    PlayInternal(true, pos, sound, volume, delay);
  }

 protected:
  // Registration: true when this one became the live player; a second one removes itself.
  bool RegisterAs(Self*& slot, Self* self) {
    if (slot && slot != self) {
      node()->Destroy();
      return false;
    }
    slot = self;
    node()->DontDestroyOnLoad();
    myTransform = node();
    return true;
  }

 private:
  void PlayInternal(bool positioned, engine::Vec3 pos, const engine::AudioClipRef& sound, float volume, float delay) {
    if (volume <= 0 || Self::Muted() || !sound) return;
    if (!audioSourcePrefab.build) audioSourcePrefab = MakeAudioSourcePrefab();
    engine::Node* obj = Pool::Spawn(audioSourcePrefab, pos, 0, myTransform);
    if (!obj) return;
    auto* source = LoadPlayer(obj, sound, volume, positioned ? Self::kPositioned : Spatial{0, 1, 500});
    const float length = sound->length();
    if (delay <= 0) {
      source->Play();
      Pool::Despawn(obj, length);
      return;
    }
    engine::NodeRef player = obj->ref();
    const engine::RoutineId id = MyUtility::DelayToDo(
        this,
        [player, length] {
          engine::Node* o = player.Get();
          if (!o) return;
          o->GetComponent<engine::AudioSource>()->Play();
          Pool::Despawn(o, length);
        },
        delay);
    if (!id) Pool::Despawn(obj);
  }
};

}  // namespace KV_Utility
