#pragma once
#include <optional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Platform.h"
#include "engine/Presentation.h"
#include "engine/World.h"

// The offline notice: asks the player to get online, with a check button and (on the very
// first notice only) a later button. Once a check finds the device online it turns into a
// short online confirmation, asks the ad layer to catch up and goes away.
class KV_OfflineUi : public engine::Component {
 public:
  engine::Image* bg = nullptr;
  engine::Node* panel = nullptr;
  engine::Node* offlineTitle = nullptr;
  engine::Node* offlineTips = nullptr;
  engine::Node* offlineObj = nullptr;
  engine::Node* onlineTitle = nullptr;
  engine::Node* onlineTips = nullptr;
  engine::Node* onlineObj = nullptr;
  engine::Button* laterBtn = nullptr;
  engine::Button* checkBtn = nullptr;
  engine::AudioClipRef warningSound;

  // Whether the later button shows; unset: while the service has never shown a notice.
  std::optional<bool> showLaterBtn;
  // 1920 x 1080 when the screen is wider than tall, else 1080 x 1920.
  engine::Vec2 referenceResolution{1080, 1920};

  static engine::Prefab MakePrefab();

  void BtnListen();
  void OnClickLaterBtn();
  void OnClickCheckBtn();

 protected:
  void Awake() override;
  void Update() override;

 private:
  // A rotation while the notice is up: it fills the new canvas and its panel refits.
  void FitCanvas();
  engine::Vec2 fitted_{};
  bool closing_ = false;  // later taken, or the online confirmation is running
};
