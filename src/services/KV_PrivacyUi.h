#pragma once
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Presentation.h"
#include "engine/World.h"

// The privacy consent dialog, made fresh from its template each time it is shown. While it is
// active the game is held and the home banner hidden. Accepting writes "PassPrivacy", and once
// the panel has hidden the game runs again and the SDK stack starts; rejecting asks whether to
// quit the app.
class KV_PrivacyUi : public engine::Component {
 public:
  engine::Image* privacyBg = nullptr;
  engine::Node* privacyPanel = nullptr;
  engine::Button* rejectBtn = nullptr;
  engine::Button* acceptBtn = nullptr;
  engine::Button* privacyBtn = nullptr;
  engine::Button* termsBtn = nullptr;
  engine::Button* thirdBtn = nullptr;
  engine::Node* quitUi = nullptr;
  engine::Image* quitBg = nullptr;
  engine::Node* quitPanel = nullptr;
  engine::Button* quitBtn = nullptr;
  engine::Button* backBtn = nullptr;

  // 1920 x 1080 when the screen is wider than tall, else 1080 x 1920.
  engine::Vec2 referenceResolution{1080, 1920};

  // The dialog's template: layout, texts and the fields above.
  static engine::Prefab MakePrefab();

  void BtnListen();
  void OnClickAcceptBtn();
  void OnClickRejectBtn();
  void OnClickBackBtn();
  void OnClickQuitBtn();
  void OnClickPrivacyBtn();
  void OnClickTermsBtn();
  void OnClickThirdBtn();

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  bool accepted_ = false;  // the accept tap is taken once
};
