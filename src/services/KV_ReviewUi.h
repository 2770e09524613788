#pragma once
#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/Presentation.h"
#include "engine/World.h"

// The review prompt: backdrop, panel and three buttons (cancel, later, review). Made from its
// prefab under the social service when a prompt is due, destroyed once its hide has finished.
class KV_ReviewUi : public engine::Component {
 public:
  engine::Button* cancelBtn = nullptr;
  engine::Button* laterBtn = nullptr;
  engine::Button* reviewBtn = nullptr;
  engine::Image* bg = nullptr;
  engine::Node* panel = nullptr;
  engine::AudioClipRef openSound;

  // The prompt's layout: a full-screen backdrop and a panel with title, text and buttons.
  static engine::Prefab MakePrefab();

  void OnClickCancelBtn();
  void OnClickLaterBtn();
  void OnClickReviewBtn();
  // Hides the prompt and destroys it when the hide has finished.
  void Close();
  bool closing() const { return closing_; }

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  bool closing_ = false;
};
