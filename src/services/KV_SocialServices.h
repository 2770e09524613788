#pragma once
#include <functional>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/DateTime.h"
#include "engine/World.h"

class KV_ReviewUi;

// Review and share: asks satisfied players for a store review at good moments (at most three
// times per app version, spaced by launches and by time played in this launch) and runs the
// hub's rate and share actions. Lives on the services object; `instance` is the first copy.
class KV_SocialServices : public engine::Component {
 public:
  static inline KV_SocialServices* instance = nullptr;

  // Store keys: "ReviewShow" in the preferences store, the rest in the save-file store.
  static constexpr std::string_view ReviewShow = "ReviewShow";
  static constexpr std::string_view ReviewedVersion = "ReviewedVersion";
  static constexpr std::string_view DeniedReviewVersion = "DeniedReviewVersion";
  static constexpr std::string_view DeniedLaunchNum = "DeniedLaunchNum";
  static constexpr std::string_view DeniedReviewCount = "DeniedReviewCount";
  static constexpr std::string_view ShowReviewCount = "ShowReviewCount";
  static constexpr std::string_view LaunchNum = "LaunchNum";
  static constexpr std::string_view SecondShowReviewLaunchNumKey = "secondShowReviewLaunchNum";
  static constexpr std::string_view ThirdShowReviewLaunchNumKey = "thirdShowReviewLaunchNum";

  int curLaunchNum = 0;
  int deniedReviewCount = 0;
  engine::DateTime curLaunchTime{};
  int firstLaunchShowReviewOnlineTime = 300;
  int moreLaunchShowReviewOnlineTime = 180;
  int firstShowReviewLaunchNum = 1;
  int secondShowReviewLaunchNum = 0;
  int secondShowReviewAddedLaunchCount = 2;
  int thirdShowReviewLaunchNum = 0;
  int thirdShowReviewAddedLaunchCount = 4;
  engine::Prefab reviewUi;  // the prompt; KV_ReviewUi::MakePrefab() unless set
  bool isShowingReviewUi = false;

  // Shows the prompt under the service when CanShowReviewUi(); counts it in "ShowReviewCount".
  void AskShowReviewUi();
  bool CanShowReviewUi() const;
  // The rate action: the in-app review flow the first time, the store page afterwards.
  void ReviewGame();
  // The share sheet with the short text and the store address.
  void ShareGame(std::function<void()> onCopied = {});
  void OnCancelBtnClicked();
  void OnLaterBtnClicked();
  void OnReviewBtnClicked();

  // The launch bookkeeping of the first frame (Start calls it once).
  void CountLaunch();
  bool launchCounted() const { return launchCounted_; }
  // Seconds played in this launch (wall clock since curLaunchTime).
  int64_t SecondsPlayed() const;
  // The app's version text; empty without a device.
  static std::string AppVersion();

  ~KV_SocialServices() override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  void ScheduleNextPrompt(int showReviewCount);
  bool registered_ = false;
  bool launchCounted_ = false;
};
