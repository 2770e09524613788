#pragma once
#include "engine/Audio.h"
#include "engine/World.h"

namespace KV_Utility {

// The sound players' template: an object "AudioSource" carrying one audio player.
inline engine::Prefab MakeAudioSourcePrefab() {
  return {"AudioSource", [](engine::Node& n) { n.AddComponent<engine::AudioSource>(); }};
}

struct Spatial {
  float blend;  // 0: flat 2D; 1: positioned
  float minDistance, maxDistance;
};

// Loads a pooled player with the clip; it may come from a 3D play, so every setting is made.
inline engine::AudioSource* LoadPlayer(engine::Node* obj, const engine::AudioClipRef& clip, float volume,
                                       Spatial spatial) {
  auto* source = obj->GetComponent<engine::AudioSource>();
  if (!source) source = obj->AddComponent<engine::AudioSource>();
  source->clip = clip;
  source->volume = volume;
  source->loop = false;
  source->spatialBlend = spatial.blend;
  source->minDistance = spatial.minDistance;
  source->maxDistance = spatial.maxDistance;
  return source;
}

}  // namespace KV_Utility
