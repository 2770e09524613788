/*
 * Counts app launches, decides when the review prompt is due, and turns the player's answer into
 * saved state for the next decision. Start counts the launch and loads the saved thresholds, and
 * until then CanShowReviewUi refuses. AskShowReviewUi raises the saved show count as it opens the
 * prompt, and the later and cancel handlers pass that raised count to ScheduleNextPrompt to set
 * the next due launch.
 */
#include "services/KV_SocialServices.h"

#include "engine/Math.h"
#include "engine/Store.h"
#include "services/GameConfig.h"
#include "services/KV_ReviewUi.h"
#include "services/ReviewGame.h"
#include "services/ShareGame.h"

namespace {
engine::ISaveFileStore& Save() { return engine::SaveFile::Store(); }
}  // namespace

void KV_SocialServices::Awake() {
  if (!instance) {
    instance = this;
    registered_ = true;
  }
  // A prefab set before Awake is kept; the default fills in only when there is no build function.
  if (!reviewUi.build) reviewUi = KV_ReviewUi::MakePrefab();
}

KV_SocialServices::~KV_SocialServices() {
  if (registered_ && instance == this) instance = nullptr;
}

void KV_SocialServices::Start() { CountLaunch(); }

void KV_SocialServices::CountLaunch() {
  if (launchCounted_) return;
  launchCounted_ = true;
  curLaunchNum = engine::SaturatingAdd(Save().GetInt(LaunchNum, 0), 1);
  Save().SetInt(LaunchNum, curLaunchNum);
  secondShowReviewLaunchNum = Save().GetInt(SecondShowReviewLaunchNumKey, 0);
  thirdShowReviewLaunchNum = Save().GetInt(ThirdShowReviewLaunchNumKey, 0);
  deniedReviewCount = Save().GetInt(DeniedReviewCount, 0);
  curLaunchTime = world().Now();
}

int64_t KV_SocialServices::SecondsPlayed() const { return world().Now().SecondsSince(curLaunchTime); }

std::string KV_SocialServices::AppVersion() {
  auto* w = engine::World::Current();
  return w && w->platform.device ? w->platform.device->AppVersion() : std::string();
}

bool KV_SocialServices::CanShowReviewUi() const {
  if (!GameConfig::ShowReview) return false;
  // Before this launch is counted the launch number is not known yet.
  if (!launchCounted_) return false;
  // One prompt at a time: a second ask while one is open would stack prompts and counts.
  if (isShowingReviewUi) return false;
  const std::string v = AppVersion();
  if (Save().GetString(ReviewedVersion, "") == v) return false;
  if (Save().GetString(DeniedReviewVersion, "") == v) return false;
  if (Save().GetInt(DeniedLaunchNum, 0) == curLaunchNum) return false;
  int due = 0;
  switch (Save().GetInt(ShowReviewCount, 0)) {
    case 0: due = firstShowReviewLaunchNum; break;
    case 1: due = secondShowReviewLaunchNum; break;
    case 2: due = thirdShowReviewLaunchNum; break;
    default: return false;
  }
  const int64_t t = SecondsPlayed();
  // On the due launch itself the player needs 300 seconds by default, on a later one 180. With the
  // first prompt due at launch 1, launch 1 waits 300 seconds and launch 2 waits 180.
  if (curLaunchNum == due && t >= firstLaunchShowReviewOnlineTime) return true;
  if (curLaunchNum > due && t >= moreLaunchShowReviewOnlineTime) return true;
  return false;
}

void KV_SocialServices::AskShowReviewUi() {
  if (!CanShowReviewUi()) return;
  node()->size = world().canvasSize();
  world().Instantiate(reviewUi, node());
  Save().SetInt(ShowReviewCount, engine::SaturatingAdd(Save().GetInt(ShowReviewCount, 0), 1));
}

// The leading :: reaches the global ReviewGame class, which this method's own name hides.
void KV_SocialServices::ReviewGame() { ::ReviewGame::Run(this); }

void KV_SocialServices::ShareGame(std::function<void()> onCopied) { ::ShareGame::Run(std::move(onCopied)); }

// Takes the count with the current prompt included. A first prompt put off at launch 1 places the
// second at 1 + 2 = 3; put off there, the third falls at 3 + 4 = 7. Putting off the third silences
// the running version instead.
void KV_SocialServices::ScheduleNextPrompt(int showReviewCount) {
  switch (showReviewCount) {
    case 1:
      secondShowReviewLaunchNum = engine::SaturatingAdd(curLaunchNum, secondShowReviewAddedLaunchCount);
      Save().SetInt(SecondShowReviewLaunchNumKey, secondShowReviewLaunchNum);
      break;
    case 2:
      thirdShowReviewLaunchNum = engine::SaturatingAdd(curLaunchNum, thirdShowReviewAddedLaunchCount);
      Save().SetInt(ThirdShowReviewLaunchNumKey, thirdShowReviewLaunchNum);
      break;
    case 3:
      Save().SetString(DeniedReviewVersion, AppVersion());
      break;
    default:
      break;
  }
}

void KV_SocialServices::OnReviewBtnClicked() {
  ReviewGame();
  engine::SaveFileBatch batch;
  Save().SetString(ReviewedVersion, AppVersion());
  // With both counts back at zero, a version other than the reviewed one starts again from the
  // first prompt.
  Save().SetInt(DeniedReviewCount, 0);
  deniedReviewCount = 0;
  Save().SetInt(ShowReviewCount, 0);
}

void KV_SocialServices::OnLaterBtnClicked() { ScheduleNextPrompt(Save().GetInt(ShowReviewCount, 0)); }

void KV_SocialServices::OnCancelBtnClicked() {
  engine::SaveFileBatch batch;
  Save().SetInt(DeniedLaunchNum, curLaunchNum);
  deniedReviewCount = engine::SaturatingAdd(Save().GetInt(DeniedReviewCount, 0), 1);
  Save().SetInt(DeniedReviewCount, deniedReviewCount);
  // Of the three answers only a review resets this count, so cancel, later, cancel still reaches 2
  // and silences the version.
  if (deniedReviewCount >= 2) {
    Save().SetString(DeniedReviewVersion, AppVersion());
    return;
  }
  ScheduleNextPrompt(Save().GetInt(ShowReviewCount, 0));
}
