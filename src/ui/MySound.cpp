#include "ui/MySound.h"

#include "ui/AudioPlayerSetup.h"
#include "ui/DelayToInvoke.h"
#include "ui/MyPool.h"

namespace TolvSDK {

MySound::~MySound() {
  if (Instance == this) Instance = nullptr;
}

void MySound::Awake() {
  if (Instance && Instance != this) {
    node()->Destroy();
    return;
  }
  Instance = this;
  node()->DontDestroyOnLoad();
  myTransform = node();
  audioSourcePrefab = KV_Utility::MakeAudioSourcePrefab();
}

void MySound::PlayBtnSound() {
  if (Instance) Play2DSound(Instance->buttonSound);
}
void MySound::Play2DSound(const engine::AudioClipRef& sound) { Play2DSound(sound, SoundVolume, 0); }
void MySound::Play2DSound(const engine::AudioClipRef& sound, float volume) { Play2DSound(sound, volume, 0); }
void MySound::Play2DSound(const engine::AudioClipRef& sound, float volume, float delay) {
  if (Instance) Instance->Play2DSoundInternal(sound, volume, delay);
}
void MySound::Play3DSound(engine::Vec3 pos, const engine::AudioClipRef& sound) { Play3DSound(pos, sound, SoundVolume, 0); }
void MySound::Play3DSound(engine::Vec3 pos, const engine::AudioClipRef& sound, float volume) {
  Play3DSound(pos, sound, volume, 0);
}
void MySound::Play3DSound(engine::Vec3 pos, const engine::AudioClipRef& sound, float volume, float delay) {
  if (Instance) Instance->Play3DSoundInternal(pos, sound, volume, delay);
}

void MySound::Play2DSoundInternal(const engine::AudioClipRef& sound, float volume, float delay) {
  engine::Vec3 at = MyPool::Instance ? engine::Vec3(MyPool::Instance->myTransform->WorldPosition())
                                     : engine::Vec3(node()->WorldPosition());
  PlayInternal(false, at, sound, volume, delay);
}

void MySound::Play3DSoundInternal(engine::Vec3 pos, const engine::AudioClipRef& sound, float volume, float delay) {
  PlayInternal(true, pos, sound, volume, delay);
}

void MySound::PlayInternal(bool positioned, engine::Vec3 pos, const engine::AudioClipRef& sound, float volume,
                           float delay) {
  if (volume <= 0 || isMute || !sound) return;
  engine::Node* obj = MyPool::Spawn(audioSourcePrefab, pos, 0, myTransform);
  if (!obj) return;
  auto* source =
      KV_Utility::LoadPlayer(obj, sound, volume, positioned ? KV_Utility::Spatial{1, 5, 15} : KV_Utility::Spatial{0, 1, 500});
  const float length = sound->length();
  if (delay <= 0) {
    source->Play();
    MyPool::Despawn(obj, length);
    return;
  }
  engine::NodeRef player = obj->ref();
  const engine::RoutineId id = StartCoroutine(DelayToInvoke::DelayToInvokeDo(
      [player, length] {
        engine::Node* o = player.Get();
        if (!o) return;
        o->GetComponent<engine::AudioSource>()->Play();
        MyPool::Despawn(o, length);
      },
      delay));
  if (!id) MyPool::Despawn(obj);
}

}  // namespace TolvSDK
