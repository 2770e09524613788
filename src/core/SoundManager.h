#pragma once
#include <span>
#include <string_view>

#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/Routine.h"

// The one player of the game's sound effects, long-lived, and the holder of the background
// music source. Effects are silenced as a whole by GameData::soundVolume; the music is not.
class SoundManager : public engine::Component {
 public:
  static inline SoundManager* Instance = nullptr;

  // Clips, assigned by the app (SetClip with the member's own name).
  engine::AudioClipRef buttonSound, woodMoveSound, passLevelSound, warningSound, getCoinSound, woodDropSound,
      woodTapSound, planeShowSound, delBlcokSound, woodClickSound, coinOutSound, coinInSound, unlockSound,
      scoreOutSound, scoreInSound, successSound, askClip, openClip, tagClip, mineBtnClip, tapNullClip,
      openBombClip, mineWinClip, mineLossClip;

  // The audio source on the manager's own node; looped. The app gives it the music clip.
  engine::AudioSource* bgMusicAudioSource = nullptr;

  // Assigns the clip member of that name; false for a name that is not a clip of the manager.
  bool SetClip(std::string_view name, engine::AudioClipRef clip);
  engine::AudioClipRef GetClip(std::string_view name) const;
  static std::span<const std::string_view> ClipNames();

  // A fresh "2DSound" child plays the clip after delay seconds and is removed once the clip
  // has ended. Nothing at all while the sound switch is off.
  void Play2DSound(const engine::AudioClipRef& sound, float soundVolume, float delay);

  // One per effect; each acts on Instance and does nothing without one.
  static void PlayBtnSound();
  static void PlayMineBtnSound();
  static void PlayWarningSound();
  static void PlayOpenSound();
  static void PlayOpenBombSound();
  static void PlayTagSound();
  static void PlayAskSound();
  static void PlayTapNullSound();
  static void PlayMineWinSound();
  static void PlayMineLossSound();
  static void PlayWoodTapSound();
  static void PlayWoodDropSound();
  static void PlayPlaneShowSound();
  static void PlayCoinOutSound();
  static void PlayCoinInSound();
  static void PlayGetCoinSound();
  static void PlayScoreOutSound();
  static void PlayScoreInSound();
  static void PlaySuccessSound();
  static void PlayWoodMoveSound();
  static void PlayPassLevelSound();
  static void PlayWoodClickSound();
  static void PlayDelBlockSound();
  static void PlayUnlockSound();

  ~SoundManager() override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  static void PlayEffect(engine::AudioClipRef SoundManager::*clip);
  engine::Routine PlayAfter(engine::NodeRef soundObj, float delay);
};
