#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/GameData.h"
#include "core/RewardedClaim.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/Presentation.h"

namespace engine {
class World;
}

// What the game screens' controllers share: the top bar's switches, the ways out, the video
// offers, the clock and the two subscriptions of an active screen. Free functions on the
// screen's own nodes; each screen keeps its fields and names.
namespace screenkit {

inline void Show(engine::Node* n, bool on) {
  if (n) n->SetActive(on);
}

inline void SetText(engine::Label* label, const std::string& text) {
  if (label) label->text = text;
}

template <class Screen>
void Bind(engine::Button* button, Screen* self, void (Screen::*handler)()) {
  if (button) button->onClick.Subscribe([self, handler] { (self->*handler)(); });
}

// The switches as the stored settings have them.
void ShowSwitches(engine::Node* soundOn, engine::Node* soundOff, engine::Node* shakeOff);
// Flips and stores the sound setting; the button sound plays only once it is on again.
void ToggleSound(engine::Node* soundOn, engine::Node* soundOff);
// Flips vibration for this launch, with the button sound.
void ToggleShake(engine::Node* shakeOff);

// The sound and vibration switches of a screen's bar. One Bind makes both buttons flip their
// setting (sound stored, vibration for this launch) and shows the state the settings have;
// `pressed`, when given, runs first on each click with the button clicked. A flip shows anew
// on every bound set alive, so a screen's copy of another's switches always agrees with it.
class Switches {
 public:
  Switches() = default;
  Switches(const Switches&) = delete;
  Switches& operator=(const Switches&) = delete;
  ~Switches();

  void Bind(engine::Button* soundBtn, engine::Node* soundOn, engine::Node* soundOff, engine::Button* shakeBtn,
            engine::Node* shakeOff, std::function<void(engine::Button*)> pressed = {});
  // As the stored settings have them.
  void Show() const;

 private:
  static void ShowEverywhere();
  engine::Node *soundOn_ = nullptr, *soundOff_ = nullptr, *shakeOff_ = nullptr;
  std::function<void(engine::Button*)> pressed_;
  bool bound_ = false;
};

// The ways out of a game screen. Each runs the screen's own step, plays the game's button
// sound and opens its scene: Back goes home (the step keeps an unfinished game), the end
// dialog's Menu goes home (the step shows the interstitial), Replay opens the game's scene
// anew. A step left empty is skipped.
struct WaysOut {
  std::vector<engine::Button*> back{};
  engine::Button* menu = nullptr;
  engine::Button* replay = nullptr;
  const char* scene = nullptr;  // the game's own, for Replay
  std::function<void()> leaving{}, toMenu{}, replaying{};
  void (*sound)() = nullptr;  // the button sound unless the game has its own
};
void BindWaysOut(engine::World& world, WaysOut ways);

// The button sound, then the scene.
void LoadSceneWithSound(engine::World& world, const char* scene);
// The button sound, then the shop over the screen.
void OpenShopWithSound();
// The button sound, then the video for placement, or the not-ready notice when none is ready.
void OfferVideoWithSound(GameData::AdPlacement placement);

// The screen's clock: seconds from 0, shown as mm:ss and raised once a second. With world,
// each tick also marks the frame for drawing.
engine::Routine CountSeconds(int& seconds, engine::Label* const& text, engine::World* world = nullptr);

// The earned-video and balance subscriptions of a screen while it is active (Subscribe in
// OnEnable, Unsubscribe in OnDisable); they end with their owner.
class ScreenEvents {
 public:
  ~ScreenEvents() { Unsubscribe(); }
  // Either subscription is made only when not already held; an empty onBalance makes none
  // (a screen that shows no balance).
  void Subscribe(std::function<void()> onRewarded, std::function<void()> onBalance = {});
  void Unsubscribe();

 private:
  RewardedClaim::Listener rewarded_;
  int balanceToken_ = 0;
};

}  // namespace screenkit
