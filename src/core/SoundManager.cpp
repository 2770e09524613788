/*
 * Plays sound effects as short-lived child nodes of one registered manager and keeps the looping
 * music source on the manager's own node. The static calls each name a clip member and pass it to
 * PlayEffect, which hands the clip to Play2DSound on the registered instance. A table pairs clip
 * names with members, so clips can be assigned and read by name. Awake must have registered the
 * manager before the static calls have an effect.
 */
#include "core/SoundManager.h"

#include <array>
#include <utility>

#include "core/GameData.h"
#include "engine/World.h"

namespace {
using ClipMember = engine::AudioClipRef SoundManager::*;

// Holds a pointer to a member rather than to a clip, so a single constant table serves whichever
// manager it is applied to.
struct ClipEntry {
  std::string_view name;
  ClipMember member;
};

// SetClip, GetClip and ClipNames all draw on this table, so a new clip member can be reached by
// name only once it has an entry here and the array size is raised to match.
constexpr std::array<ClipEntry, 24> kClips{{
    {"buttonSound", &SoundManager::buttonSound},     {"woodMoveSound", &SoundManager::woodMoveSound},
    {"passLevelSound", &SoundManager::passLevelSound}, {"warningSound", &SoundManager::warningSound},
    {"getCoinSound", &SoundManager::getCoinSound},   {"woodDropSound", &SoundManager::woodDropSound},
    {"woodTapSound", &SoundManager::woodTapSound},   {"planeShowSound", &SoundManager::planeShowSound},
    {"delBlcokSound", &SoundManager::delBlcokSound}, {"woodClickSound", &SoundManager::woodClickSound},
    {"coinOutSound", &SoundManager::coinOutSound},   {"coinInSound", &SoundManager::coinInSound},
    {"unlockSound", &SoundManager::unlockSound},     {"scoreOutSound", &SoundManager::scoreOutSound},
    {"scoreInSound", &SoundManager::scoreInSound},   {"successSound", &SoundManager::successSound},
    {"askClip", &SoundManager::askClip},             {"openClip", &SoundManager::openClip},
    {"tagClip", &SoundManager::tagClip},             {"mineBtnClip", &SoundManager::mineBtnClip},
    {"tapNullClip", &SoundManager::tapNullClip},     {"openBombClip", &SoundManager::openBombClip},
    {"mineWinClip", &SoundManager::mineWinClip},     {"mineLossClip", &SoundManager::mineLossClip},
}};

// Built from kClips at compile time, so the list of names cannot drift from the table. Its static
// storage also lets ClipNames return a span that stays valid.
constexpr std::array<std::string_view, kClips.size()> kClipNames = [] {
  std::array<std::string_view, kClips.size()> names{};
  for (size_t i = 0; i < kClips.size(); ++i) names[i] = kClips[i].name;
  return names;
}();

// The match is exact and case-sensitive. An unknown name gives a null member pointer, which
// callers must test before applying it to a manager.
ClipMember FindClip(std::string_view name) {
  for (const auto& c : kClips)
    if (c.name == name) return c.member;
  return nullptr;
}
}  // namespace

// A duplicate that is being destroyed must not clear the registration of the manager that stays.
SoundManager::~SoundManager() {
  if (Instance == this) Instance = nullptr;
}

// The first manager to awake wins. A later one destroys its node and returns before it creates a
// source or touches Instance.
void SoundManager::Awake() {
  if (Instance && Instance != this) {
    node()->Destroy();
    return;
  }
  Instance = this;
  node()->DontDestroyOnLoad();
  bgMusicAudioSource = node()->GetComponent<engine::AudioSource>();
  // An audio source already on the node is reused, so its existing setup is kept apart from the
  // loop flag.
  if (!bgMusicAudioSource) bgMusicAudioSource = node()->AddComponent<engine::AudioSource>();
  bgMusicAudioSource->loop = true;
}

void SoundManager::Start() {
  // A duplicate left Awake before its music source was set, so going on here would use a null
  // pointer.
  if (Instance != this) return;
  bgMusicAudioSource->SetVolume(0.3f);
}

bool SoundManager::SetClip(std::string_view name, engine::AudioClipRef clip) {
  ClipMember m = FindClip(name);
  if (!m) return false;
  this->*m = std::move(clip);
  return true;
}

// Null has two meanings here: the name is unknown, or the clip has not been assigned yet.
engine::AudioClipRef SoundManager::GetClip(std::string_view name) const {
  ClipMember m = FindClip(name);
  return m ? this->*m : nullptr;
}

std::span<const std::string_view> SoundManager::ClipNames() { return kClipNames; }

// The switch is tested when the sound is requested, not when a delayed one starts, so turning
// sound off during the delay does not cancel it.
void SoundManager::Play2DSound(const engine::AudioClipRef& sound, float soundVolume, float delay) {
  if (GameData::soundVolume == 0) return;
  // Without a clip there is nothing to play and no length to remove the object after.
  if (!sound) return;
  engine::Node* obj = node()->CreateChild("2DSound");
  auto* source = obj->AddComponent<engine::AudioSource>();
  source->clip = sound;
  source->volume = soundVolume;
  if (delay <= 0) {
    source->Play();
    // Removal is scheduled for the clip's length from now, which lets the sound finish first.
    obj->Destroy(sound->length());
    return;
  }
  // If the routine cannot start, nothing else would ever remove the silent child, so it is
  // destroyed at once.
  if (!StartCoroutine(PlayAfter(obj->ref(), delay))) obj->Destroy();
}

// Holds a node reference instead of a raw pointer because the child may be destroyed during the
// wait. The clip is read back from the source, so the caller's reference need not outlive the
// call. With a delay of 1 s and a 2 s clip, the child goes about 3 s after the request.
engine::Routine SoundManager::PlayAfter(engine::NodeRef soundObj, float delay) {
  co_await engine::Wait(delay);
  engine::Node* obj = soundObj.Get();
  if (!obj) co_return;
  auto* source = obj->GetComponent<engine::AudioSource>();
  source->Play();
  obj->Destroy(source->clip->length());
}

// Takes a member pointer so that the clip is read only after Instance has been checked.
// GameData::soundVolume serves both as the volume and, at 0, as the switch that Play2DSound tests.
void SoundManager::PlayEffect(engine::AudioClipRef SoundManager::*clip) {
  if (!Instance) return;
  Instance->Play2DSound(Instance->*clip, static_cast<float>(GameData::soundVolume), 0);
}

void SoundManager::PlayBtnSound() { PlayEffect(&SoundManager::buttonSound); }
void SoundManager::PlayMineBtnSound() { PlayEffect(&SoundManager::mineBtnClip); }
void SoundManager::PlayWarningSound() { PlayEffect(&SoundManager::warningSound); }
void SoundManager::PlayOpenSound() { PlayEffect(&SoundManager::openClip); }
void SoundManager::PlayOpenBombSound() { PlayEffect(&SoundManager::openBombClip); }
void SoundManager::PlayTagSound() { PlayEffect(&SoundManager::tagClip); }
void SoundManager::PlayAskSound() { PlayEffect(&SoundManager::askClip); }
void SoundManager::PlayTapNullSound() { PlayEffect(&SoundManager::tapNullClip); }
void SoundManager::PlayMineWinSound() { PlayEffect(&SoundManager::mineWinClip); }
void SoundManager::PlayMineLossSound() { PlayEffect(&SoundManager::mineLossClip); }
void SoundManager::PlayWoodTapSound() { PlayEffect(&SoundManager::woodTapSound); }
void SoundManager::PlayWoodDropSound() { PlayEffect(&SoundManager::woodDropSound); }
void SoundManager::PlayPlaneShowSound() { PlayEffect(&SoundManager::planeShowSound); }
void SoundManager::PlayCoinOutSound() { PlayEffect(&SoundManager::coinOutSound); }
void SoundManager::PlayCoinInSound() { PlayEffect(&SoundManager::coinInSound); }
void SoundManager::PlayGetCoinSound() { PlayEffect(&SoundManager::getCoinSound); }
void SoundManager::PlayScoreOutSound() { PlayEffect(&SoundManager::scoreOutSound); }
void SoundManager::PlayScoreInSound() { PlayEffect(&SoundManager::scoreInSound); }
void SoundManager::PlaySuccessSound() { PlayEffect(&SoundManager::successSound); }
void SoundManager::PlayWoodMoveSound() { PlayEffect(&SoundManager::woodMoveSound); }
void SoundManager::PlayPassLevelSound() { PlayEffect(&SoundManager::passLevelSound); }
void SoundManager::PlayWoodClickSound() { PlayEffect(&SoundManager::woodClickSound); }
void SoundManager::PlayDelBlockSound() { PlayEffect(&SoundManager::delBlcokSound); }
void SoundManager::PlayUnlockSound() { PlayEffect(&SoundManager::unlockSound); }
