#pragma once
#include "engine/Component.h"
#include "engine/Presentation.h"
#include "engine/World.h"

// The update dialog: update, later and cancel; in forced mode update and quit (quit leaves
// the app, since a forced update admits no play on this version).
class KV_UpdateUi : public engine::Component {
 public:
  engine::Image* bg = nullptr;
  engine::Node* panel = nullptr;
  engine::Label* updateTitle = nullptr;
  engine::Label* updateTips = nullptr;
  engine::Button* cancelBtn = nullptr;
  engine::Button* laterBtn = nullptr;
  engine::Button* updateBtn = nullptr;
  engine::Button* quitBtn = nullptr;
  engine::Vec2 referenceResolution{1080, 1920};

  static engine::Prefab MakePrefab();

  void OnCancelBtnClicked();
  void OnLaterBtnClicked();
  void OnUpdateBtnClicked();
  void OnQuitBtnClicked();

 protected:
  void Awake() override;
  void Start() override;

 private:
  void Hide();
  bool answered_ = false;
};
