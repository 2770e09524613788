#include "core/GameScreenKit.h"

#include <vector>

#include "core/ClockText.h"
#include "core/Keys.h"
#include "core/MyGame.h"
#include "core/RewardedVideo.h"
#include "core/SceneNames.h"
#include "core/SoundManager.h"
#include "engine/Store.h"
#include "engine/World.h"

namespace screenkit {

void ShowSwitches(engine::Node* soundOn, engine::Node* soundOff, engine::Node* shakeOff) {
  Show(soundOn, GameData::soundVolume != 0);
  Show(soundOff, GameData::soundVolume == 0);
  Show(shakeOff, GameData::shakeValue == 0);
}

void ToggleSound(engine::Node* soundOn, engine::Node* soundOff) {
  if (GameData::soundVolume == 0) {
    GameData::soundVolume = 1;
    engine::PlayerPrefs::SetInt(Keys::soundVolume, 1);
    // Comes after the volume is back at 1, because an effect played at 0 would be silent.
    SoundManager::PlayBtnSound();
  } else {
    GameData::soundVolume = 0;
    engine::PlayerPrefs::SetInt(Keys::soundVolume, 0);
  }
  Show(soundOn, GameData::soundVolume != 0);
  Show(soundOff, GameData::soundVolume == 0);
}

void ToggleShake(engine::Node* shakeOff) {
  SoundManager::PlayBtnSound();
  GameData::shakeValue = GameData::shakeValue == 0 ? 1 : 0;
  Show(shakeOff, GameData::shakeValue == 0);
}

namespace {
std::vector<Switches*>& BoundSwitches() {
  static std::vector<Switches*> bound;
  return bound;
}
}  // namespace

Switches::~Switches() {
  auto& bound = BoundSwitches();
  std::erase(bound, this);
}

void Switches::Bind(engine::Button* soundBtn, engine::Node* soundOn, engine::Node* soundOff, engine::Button* shakeBtn,
                    engine::Node* shakeOff, std::function<void(engine::Button*)> pressed) {
  soundOn_ = soundOn;
  soundOff_ = soundOff;
  shakeOff_ = shakeOff;
  pressed_ = std::move(pressed);
  if (!bound_) BoundSwitches().push_back(this);
  bound_ = true;
  if (soundBtn)
    soundBtn->onClick.Subscribe([this, soundBtn] {
      if (pressed_) pressed_(soundBtn);
      ToggleSound(soundOn_, soundOff_);
      ShowEverywhere();
    });
  if (shakeBtn)
    shakeBtn->onClick.Subscribe([this, shakeBtn] {
      if (pressed_) pressed_(shakeBtn);
      ToggleShake(shakeOff_);
      ShowEverywhere();
    });
  Show();
}

void Switches::Show() const { ShowSwitches(soundOn_, soundOff_, shakeOff_); }

void Switches::ShowEverywhere() {
  for (const Switches* s : BoundSwitches()) s->Show();
}

void BindWaysOut(engine::World& world, WaysOut ways) {
  void (*sound)() = ways.sound ? ways.sound : &SoundManager::PlayBtnSound;
  auto bind = [w = &world, sound](engine::Button* b, std::function<void()> step, const char* scene) {
    if (!b || !scene) return;
    b->onClick.Subscribe([w, sound, step = std::move(step), scene] {
      if (step) step();
      sound();
      w->LoadScene(scene);
    });
  };
  for (engine::Button* b : ways.back) bind(b, ways.leaving, scenes::kHome);
  bind(ways.menu, std::move(ways.toMenu), scenes::kHome);
  bind(ways.replay, std::move(ways.replaying), ways.scene);
}

void LoadSceneWithSound(engine::World& world, const char* scene) {
  SoundManager::PlayBtnSound();
  world.LoadScene(scene);
}

void OpenShopWithSound() {
  SoundManager::PlayBtnSound();
  if (MyGame::Instance) MyGame::Instance->ShowShopUI();
}

void OfferVideoWithSound(GameData::AdPlacement placement) {
  SoundManager::PlayBtnSound();
  // The placement changes only when a video will show: one still running keeps its own.
  if (!RewardedVideo::Has()) {
    MyGame::ShowRewardVideoNotReady();
    return;
  }
  GameData::RwdPlacement = placement;
  RewardedVideo::Show();
}

// Both references are held across the waits, so the caller's fields must outlive the routine; in
// return, a label assigned later is picked up at the next tick.
engine::Routine CountSeconds(int& seconds, engine::Label* const& text, engine::World* world) {
  seconds = 0;
  SetText(text, ClockText(seconds));
  for (;;) {
    co_await engine::Wait(1);
    ++seconds;
    SetText(text, ClockText(seconds));
    if (world) world->MarkDirty();
  }
}

void ScreenEvents::Subscribe(std::function<void()> onRewarded, std::function<void()> onBalance) {
  if (!rewarded_.subscribed()) rewarded_.Subscribe(std::move(onRewarded));
  if (balanceToken_ == 0 && onBalance) balanceToken_ = MyGame::OnDiamondUpdateEvent.Subscribe(std::move(onBalance));
}

// Zeroing the token makes a repeated call harmless, such as the destructor's after OnDisable, and
// lets Subscribe work again.
void ScreenEvents::Unsubscribe() {
  rewarded_.Unsubscribe();
  if (balanceToken_ != 0) MyGame::OnDiamondUpdateEvent.Unsubscribe(balanceToken_);
  balanceToken_ = 0;
}

}  // namespace screenkit
