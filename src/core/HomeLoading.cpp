#include "core/HomeLoading.h"

#include "engine/Localization.h"
#include "engine/World.h"
#include "ui/MyAniUtility.h"
#include "ui/MySound.h"

namespace {
constexpr int kFull = 1000;
constexpr double kStepWait = 0.01;
constexpr double kPollWait = 0.02;
constexpr float kLoaded = 0.9f;  // an activation-held load reports this once its scene is ready
}  // namespace

void HomeLoading::Awake() {
  if (ageBtn) ageBtn->onClick.Subscribe([this] { OnClickAgeBtn(); });
  if (closeAgePanelBtn) closeAgePanelBtn->onClick.Subscribe([this] { OnClickCloseAgePanelBtn(); });
}

void HomeLoading::Start() {
  if (cnObj) cnObj->SetActive(isCnVersion);
  if (agePanel) agePanel->SetActive(false);
  StartCoroutine(LoadNormalScene(kHomeScene, 0));
}

void HomeLoading::SetProgress(int progress) {
  shown_ = progress;
  if (loadingBar) loadingBar->SetValue(static_cast<float>(progress) * 0.001f);
  if (loadingProgress) loadingProgress->text = PercentText(progress / 10);
}

std::string HomeLoading::PercentText(int percent) {
  return engine::FillPlaceholder(engine::Localization::Text("Loading.Percent"), engine::Localization::Digits(percent));
}

void HomeLoading::LoadingHomeNow() { needBreak = true; }

engine::Routine HomeLoading::LoadNormalScene(std::string sceneName, float startPercent) {
  // startPercent is a fraction from 0 to 1: 0.25 starts the bar at 250 and spreads the load over
  // the remaining 750.
  const int start = static_cast<int>(startPercent * kFull);
  int shown = start;
  int target = start;
  engine::AsyncLoadRef op = world().LoadSceneAsync(sceneName);
  op->allowSceneActivation = false;
  // A skip must release the scene as well as fill the bar, since the routine returns right after
  // it.
  auto breakNow = [&] {
    if (!needBreak) return false;
    SetProgress(kFull);
    op->allowSceneActivation = true;
    return true;
  };

  while (op->progress < kLoaded) {
    target = start + static_cast<int>(op->progress * (1 - startPercent) * kFull);
    while (shown < target) {
      shown += speed;
      SetProgress(shown);
      co_await engine::Wait(kStepWait);
      if (breakNow()) co_return;
    }
    co_await engine::Wait(kPollWait);
  }

  target = kFull;
  // Covers the stretch the held load never reports. Counting from 0 by 7 ends at 1001, which the
  // whole-number division in SetProgress still shows as "100 %".
  while (shown < target) {
    shown += speed;
    SetProgress(shown);
    co_await engine::Wait(kStepWait);
    if (breakNow()) co_return;
  }
  op->allowSceneActivation = true;
}

void HomeLoading::OnClickAgeBtn() {
  TolvSDK::MySound::PlayBtnSound();
  KV_Utility::MyAniUtility::ShowUi(agePanel);
  // Holds the loading routine's waits too: the hub cannot appear under the notice.
  world().SetTimeScale(0);
}

void HomeLoading::OnClickCloseAgePanelBtn() {
  TolvSDK::MySound::PlayBtnSound();
  if (agePanel) agePanel->SetActive(false);
  world().SetTimeScale(1);
}
