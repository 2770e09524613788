#pragma once
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Routine.h"

// The coin burst: icons burst out around a point and then fly to the money counter.
// Icons are made under this component's node from `iconTemplate` (its sprite and size; a
// diamond icon when none is set) and removed when they arrive.
class UICurrencyCollect : public engine::Component {
 public:
  int maxIcon = 12;
  int minIcon = 4;
  int maxCurrency = 20;
  float range = 160;          // canvas units of the burst around fromPos
  float timeToBoom = 0.3f;    // seconds: the burst
  float timeToCollect = 0.6f; // seconds: the flight to the target
  float timeToStop = 0.1f;    // seconds: the rest before the effect counts as ended
  engine::Node* iconTemplate = nullptr;
  engine::Node* endPos = nullptr;

  // Icons for an amount: (count / maxCurrency) x maxIcon, clamped to minIcon .. maxIcon.
  // A non-positive maxCurrency gives minIcon; a minIcon above maxIcon counts as maxIcon.
  static int IconCount(int count, int maxCurrency, int minIcon, int maxIcon);
  int IconCount(int count) const { return IconCount(count, maxCurrency, minIcon, maxIcon); }
  // The effect's whole length: timeToBoom + timeToCollect + timeToStop.
  float Duration() const { return timeToBoom + timeToCollect + timeToStop; }
  bool playing() const { return playing_; }

  // fromPos and toPos are world positions. Does nothing while the effect is playing.
  void BoombToCollectCurrency(engine::Vec2 fromPos, int count, engine::Vec2 toPos);
  // Toward endPos (its world position) from fromPos.
  void BoombToCollectCurrency(engine::Vec2 fromPos, int count);

 protected:
  void OnDisable() override;

 private:
  engine::Routine EndAfter(float seconds);
  bool playing_ = false;
};
