#include "ui/MySoundUtility.h"

#include "ui/AudioPlayerSetup.h"
#include "ui/MyPoolUtility.h"
#include "ui/MyUtility.h"

namespace KV_Utility {

MySoundUtility::~MySoundUtility() {
  if (instance == this) instance = nullptr;
}

void MySoundUtility::Awake() {
  if (instance && instance != this) {
    node()->Destroy();
    return;
  }
  instance = this;
  node()->DontDestroyOnLoad();
  myTransform = node();
}

void MySoundUtility::PlayBtnSound() {
  if (instance) Play2DSound(instance->buttonSound);
}
void MySoundUtility::Play2DSound(const engine::AudioClipRef& sound) { Play2DSound(sound, SoundVolume, 0); }
void MySoundUtility::Play2DSound(const engine::AudioClipRef& sound, float volume) { Play2DSound(sound, volume, 0); }
void MySoundUtility::Play2DSound(const engine::AudioClipRef& sound, float volume, float delay) {
  if (instance) instance->Play2DSoundInternal(sound, volume, delay);
}
void MySoundUtility::Play3DSound(engine::Vec3 pos, const engine::AudioClipRef& sound) {
  Play3DSound(pos, sound, SoundVolume, 0);
}
void MySoundUtility::Play3DSound(engine::Vec3 pos, const engine::AudioClipRef& sound, float volume) {
  Play3DSound(pos, sound, volume, 0);
}
void MySoundUtility::Play3DSound(engine::Vec3 pos, const engine::AudioClipRef& sound, float volume, float delay) {
  if (instance) instance->Play3DSoundInternal(pos, sound, volume, delay);
}

void MySoundUtility::Play2DSoundInternal(const engine::AudioClipRef& sound, float volume, float delay) {
  engine::Vec3 at = MyPoolUtility::instance ? engine::Vec3(MyPoolUtility::instance->myTransform->WorldPosition())
                                            : engine::Vec3(node()->WorldPosition());
  PlayInternal(false, at, sound, volume, delay);
}

void MySoundUtility::Play3DSoundInternal(engine::Vec3 pos, const engine::AudioClipRef& sound, float volume,
                                         float delay) {
  PlayInternal(true, pos, sound, volume, delay);
}

void MySoundUtility::PlayInternal(bool positioned, engine::Vec3 pos, const engine::AudioClipRef& sound, float volume,
                                  float delay) {
  if (volume <= 0 || SoundOff || !sound) return;
  if (!audioSourcePrefab.build) audioSourcePrefab = MakeAudioSourcePrefab();
  engine::Node* obj = MyPoolUtility::Spawn(audioSourcePrefab, pos, 0, myTransform);
  if (!obj) return;
  auto* source = LoadPlayer(obj, sound, volume, positioned ? Spatial{1, 2, 10} : Spatial{0, 1, 500});
  const float length = sound->length();
  if (delay <= 0) {
    source->Play();
    MyPoolUtility::Despawn(obj, length);
    return;
  }
  engine::NodeRef player = obj->ref();
  const engine::RoutineId id = MyUtility::DelayToDo(
      this,
      [player, length] {
        engine::Node* o = player.Get();
        if (!o) return;
        o->GetComponent<engine::AudioSource>()->Play();
        MyPoolUtility::Despawn(o, length);
      },
      delay);
  if (!id) MyPoolUtility::Despawn(obj);
}

}  // namespace KV_Utility
