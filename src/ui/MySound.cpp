/*
 * Registers this player in Instance and builds its template only when RegisterAs succeeds.
 */
#include "ui/MySound.h"

namespace TolvSDK {

MySound::~MySound() {
  if (Instance == this) Instance = nullptr;
}

void MySound::Awake() {
  if (RegisterAs(Instance, this)) audioSourcePrefab = KV_Utility::MakeAudioSourcePrefab();
}

}  // namespace TolvSDK
