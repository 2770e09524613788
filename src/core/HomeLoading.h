#pragma once
#include <string>

#include "core/SceneNames.h"
#include "engine/Presentation.h"
#include "engine/Routine.h"

// The loading screen: loads the hub in the background behind a progress bar counted in
// thousandths, and lets it appear only once the bar is full (or on a skip). In the China
// build a corner button opens the age-rating notice, which holds the game while it is open.
class HomeLoading : public engine::Component {
 public:
  static constexpr const char* kHomeScene = scenes::kHome;

  int speed = 7;  // thousandths added per step
  bool needBreak = false;
  engine::Slider* loadingBar = nullptr;
  engine::Label* loadingProgress = nullptr;
  engine::Node* cnObj = nullptr;
  bool isCnVersion = false;  // the build's setting, given by the scene's builder
  engine::Button* ageBtn = nullptr;
  engine::Node* agePanel = nullptr;
  engine::Button* closeAgePanelBtn = nullptr;

  engine::Routine LoadNormalScene(std::string sceneName, float startPercent);
  // progress in thousandths: the bar shows progress x 0.001, the text whole percents.
  void SetProgress(int progress);
  // Whole percents as the current language writes them ("42 %", "%42", "۴۲٪").
  static std::string PercentText(int percent);
  void LoadingHomeNow();
  void OnClickAgeBtn();
  void OnClickCloseAgePanelBtn();

  // The last value given to SetProgress.
  int shownProgress() const { return shown_; }

 protected:
  void Awake() override;
  void Start() override;

 private:
  int shown_ = 0;
};
