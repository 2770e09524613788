#pragma once
#include "engine/Component.h"
#include "engine/Presentation.h"
#include "engine/VideoPlayer.h"

// The hub's house-ad view: an icon button with a name and a video button with a name. It
// shows the pick of KV_MyAdServices; a tap opens the promoted game's store page.
class MyAdUi : public engine::Component {
 public:
  engine::Button* iconAdBtn = nullptr;
  engine::Label* iconAdNameText = nullptr;
  engine::Image* iconAdImage = nullptr;
  engine::Button* videoAdBtn = nullptr;
  engine::Label* videoAdNameText = nullptr;
  engine::VideoPlayer* videoAdPlayer = nullptr;

  // Builds the view's parts under `host` (the hub's myAdUi node) once and returns the view.
  static MyAdUi* Attach(engine::Node* host);

  void ShowMyAd();
  void HideMyAd();
  void OnClickIconAdBtn();
  void OnClickVideoAdBtn();

 protected:
  void Awake() override;

 private:
  void ShowIcon();
  void ShowVideo();
  void OnVideoFailed(const std::string& error);
  int shownVideoId_ = -1;  // the ad the player plays
};
