/*
 * These tests check when the service may ask for a review and what each answer to the prompt
 * stores. A test puts counters and versions into the save, starts the service with Launch, moves
 * the launch time back with Played, then asks CanShowReviewUi or opens the prompt with
 * AskShowReviewUi. State passes from one launch to the next through the save store alone, since
 * Launch destroys the old service node and builds a new one.
 */
#include "services/KV_ReviewUi.h"
#include "services/KV_SocialServices.h"
#include "ServicesFixture.h"

namespace {

using S = KV_SocialServices;

class ReviewRulesTest : public ServicesFixture {
 protected:
  // The base SetUp resets GameConfig, so ShowReview has to be switched on after it.
  void SetUp() override {
    ServicesFixture::SetUp();
    GameConfig::ShowReview = true;
    device.appVersion = "1.0.0";
  }
  // A launch: the service's first frame counts it.
  KV_SocialServices* Launch() {
    // The frame after Destroy lets the old node go before the new service takes over the static
    // instance. Pointers from an earlier Launch must not be used after this.
    if (services) services->Destroy();
    Run(1.0 / 60);
    services = world->Instantiate({"Social", [](engine::Node& n) { n.AddComponent<KV_SocialServices>(); }});
    Run(1.0 / 60);
    return KV_SocialServices::instance;
  }
  // Moves the launch time back instead of running the world: 300 puts it 300 s before now, so no
  // frames pass and the limits can be hit to the second.
  void Played(KV_SocialServices* s, int seconds) { s->curLaunchTime = world->Now().AddSeconds(-seconds); }
  int SaveInt(std::string_view key) { return save->GetInt(key, 0); }
  std::string SaveText(std::string_view key) { return save->GetString(key, ""); }
  int Prompts() {
    int n = 0;
    // A closed prompt can still be a child while its destruction is pending, so it isn't counted.
    for (auto& c : services->children()) n += c->name == "ReviewUi" && !c->destroyPending();
    return n;
  }
  KV_ReviewUi* Prompt() {
    for (auto& c : services->children())
      if (c->name == "ReviewUi" && !c->destroyPending()) return c->GetComponent<KV_ReviewUi>();
    return nullptr;
  }
  // Null until the first Launch, which then has nothing to destroy.
  engine::Node* services = nullptr;
};

// The stored 6 is raised to 7 in both the field and the save, so the second Launch at the end
// reads 7 and becomes 8.
TEST_F(ReviewRulesTest, StartCountsTheLaunchAndReadsTheSchedule) {
  save->SetInt(S::LaunchNum, 6);
  save->SetInt("secondShowReviewLaunchNum", 4);
  save->SetInt("thirdShowReviewLaunchNum", 9);
  auto* s = Launch();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->curLaunchNum, 7);
  EXPECT_EQ(SaveInt(S::LaunchNum), 7);
  EXPECT_EQ(s->secondShowReviewLaunchNum, 4);
  EXPECT_EQ(s->thirdShowReviewLaunchNum, 9);
  EXPECT_EQ(s->curLaunchTime, world->Now());
  EXPECT_EQ(s->firstLaunchShowReviewOnlineTime, 300);
  EXPECT_EQ(s->moreLaunchShowReviewOnlineTime, 180);
  EXPECT_EQ(s->firstShowReviewLaunchNum, 1);
  EXPECT_EQ(s->secondShowReviewAddedLaunchCount, 2);
  EXPECT_EQ(s->thirdShowReviewAddedLaunchCount, 4);
  EXPECT_EQ(Launch()->curLaunchNum, 8);
}

// A prompt needs 300 s of play in the launch where it falls due and 180 s in later ones. With the
// second prompt due at launch 6, a stored 5 makes this launch 6 and needs 300 s, while a stored 7
// makes it launch 8 and needs 180 s. The first prompt is due at launch 1.
TEST_F(ReviewRulesTest, RulesTable) {
  struct Case {
    const char* what;
    int launchBefore;  // "LaunchNum" before this launch
    int showCount;
    // Launch numbers at which the second and third prompts fall due.
    int second, third;
    int deniedLaunch;  // 0: none
    const char* reviewed;
    const char* denied;
    int played;
    bool showReview;
    bool expected;
  };
  const Case cases[] = {
      {"first launch, 299 s", 0, 0, 0, 0, 0, "", "", 299, true, false},
      {"first launch, 300 s", 0, 0, 0, 0, 0, "", "", 300, true, true},
      {"switched off", 0, 0, 0, 0, 0, "", "", 9999, false, false},
      {"later launch, 179 s", 3, 0, 0, 0, 0, "", "", 179, true, false},
      {"later launch, 180 s", 3, 0, 0, 0, 0, "", "", 180, true, true},
      {"reviewed this version", 3, 0, 0, 0, 0, "1.0.0", "", 999, true, false},
      {"reviewed an older version", 3, 0, 0, 0, 0, "0.9.0", "", 180, true, true},
      {"declined this version", 3, 0, 0, 0, 0, "", "1.0.0", 999, true, false},
      {"cancelled in this launch", 3, 1, 2, 0, 4, "", "", 999, true, false},
      {"cancelled in an earlier launch", 4, 1, 2, 0, 4, "", "", 180, true, true},
      {"second prompt not due yet", 4, 1, 6, 0, 0, "", "", 999, true, false},
      {"second prompt due this launch, 299 s", 5, 1, 6, 0, 0, "", "", 299, true, false},
      {"second prompt due this launch, 300 s", 5, 1, 6, 0, 0, "", "", 300, true, true},
      {"second prompt overdue, 180 s", 7, 1, 6, 0, 0, "", "", 180, true, true},
      {"third prompt due, 300 s", 9, 2, 3, 10, 0, "", "", 300, true, true},
      {"third prompt not due", 8, 2, 3, 10, 0, "", "", 999, true, false},
      {"three prompts shown", 20, 3, 3, 10, 0, "", "", 999, true, false},
  };
  for (const auto& c : cases) {
    // The rows share one save, so the zeros and empty texts are written too, to clear what the row
    // before left. This comes before Launch because the service reads its schedule at start.
    save->SetInt(S::LaunchNum, c.launchBefore);
    save->SetInt(S::ShowReviewCount, c.showCount);
    save->SetInt("secondShowReviewLaunchNum", c.second);
    save->SetInt("thirdShowReviewLaunchNum", c.third);
    save->SetInt(S::DeniedLaunchNum, c.deniedLaunch);
    save->SetString(S::ReviewedVersion, c.reviewed);
    save->SetString(S::DeniedReviewVersion, c.denied);
    GameConfig::ShowReview = c.showReview;
    auto* s = Launch();
    Played(s, c.played);
    EXPECT_EQ(s->CanShowReviewUi(), c.expected) << c.what;
  }
}

TEST_F(ReviewRulesTest, AskShowsOnePromptAndCountsIt) {
  auto* s = Launch();
  // One second short of the first-launch limit: asking must do nothing, not even count.
  Played(s, 299);
  s->AskShowReviewUi();
  EXPECT_EQ(Prompts(), 0);
  Played(s, 300);
  s->AskShowReviewUi();
  Run(0.5);
  EXPECT_EQ(Prompts(), 1);
  EXPECT_EQ(SaveInt(S::ShowReviewCount), 1);
  EXPECT_TRUE(s->isShowingReviewUi);
  // Another good moment while the prompt is open neither stacks a prompt nor counts.
  s->AskShowReviewUi();
  Run(0.5);
  EXPECT_EQ(Prompts(), 1);
  EXPECT_EQ(SaveInt(S::ShowReviewCount), 1);

  auto* prompt = Prompt();
  ASSERT_NE(prompt, nullptr);
  prompt->laterBtn->onClick.Invoke();
  prompt->laterBtn->onClick.Invoke();  // a second tap during the hide
  EXPECT_FALSE(s->isShowingReviewUi);
  // Launch 1 plus the 2 added launches; the second tap must not change it.
  EXPECT_EQ(SaveInt("secondShowReviewLaunchNum"), 3);
  Run(0.5);
  EXPECT_EQ(Prompts(), 0);
}

// Later puts the second prompt at 5 + 2 = 7 and the third at 5 + 4 = 9; after the third prompt it
// declines the version instead. Cancel does the same but also counts itself and notes the launch,
// and a second cancel declines the version at once.
TEST_F(ReviewRulesTest, LaterAndCancelScheduleTheNextPrompts) {
  struct Case {
    const char* what;
    bool cancel;
    int showCount;
    int deniedBefore;
    int second, third;  // expected
    const char* denied;
    int deniedLaunch;
  };
  // Launch number 5 in every case.
  const Case cases[] = {
      {"later after the first", false, 1, 0, 7, 0, "", 0},
      {"later after the second", false, 2, 0, 0, 9, "", 0},
      {"later after the third", false, 3, 0, 0, 0, "1.0.0", 0},
      {"later with no count", false, 0, 0, 0, 0, "", 0},
      {"first cancel after the first", true, 1, 0, 7, 0, "", 5},
      {"first cancel after the second", true, 2, 0, 0, 9, "", 5},
      {"first cancel after the third", true, 3, 0, 0, 0, "1.0.0", 5},
      {"second cancel stops the version", true, 1, 1, 0, 0, "1.0.0", 5},
  };
  for (const auto& c : cases) {
    // Launch raises this to 5, the number the expected schedules are built on.
    save->SetInt(S::LaunchNum, 4);
    save->SetInt(S::ShowReviewCount, c.showCount);
    save->SetInt(S::DeniedReviewCount, c.deniedBefore);
    save->SetInt("secondShowReviewLaunchNum", 0);
    save->SetInt("thirdShowReviewLaunchNum", 0);
    save->SetString(S::DeniedReviewVersion, "");
    save->SetInt(S::DeniedLaunchNum, 0);
    auto* s = Launch();
    // The handlers are called directly, so the outcome rests on the stored counts and no prompt
    // has to be open.
    if (c.cancel) s->OnCancelBtnClicked();
    else s->OnLaterBtnClicked();
    EXPECT_EQ(SaveInt("secondShowReviewLaunchNum"), c.second) << c.what;
    EXPECT_EQ(SaveInt("thirdShowReviewLaunchNum"), c.third) << c.what;
    EXPECT_EQ(SaveText(S::DeniedReviewVersion), c.denied) << c.what;
    EXPECT_EQ(SaveInt(S::DeniedLaunchNum), c.deniedLaunch) << c.what;
    EXPECT_EQ(SaveInt(S::DeniedReviewCount), c.deniedBefore + (c.cancel ? 1 : 0)) << c.what;
    if (c.cancel) {
      EXPECT_EQ(s->deniedReviewCount, c.deniedBefore + 1) << c.what;
    }
  }
}

TEST_F(ReviewRulesTest, CancelHoldsForTheRestOfTheLaunch) {
  auto* s = Launch();
  Played(s, 300);
  s->AskShowReviewUi();
  Run(0.1);
  Prompt()->cancelBtn->onClick.Invoke();
  Run(0.5);
  // The rules would allow the second prompt (count 1, due launch 3 lies ahead) only later.
  save->SetInt("secondShowReviewLaunchNum", 0);
  Played(s, 9999);
  EXPECT_FALSE(s->CanShowReviewUi());
  s = Launch();
  Played(s, 180);
  EXPECT_TRUE(s->CanShowReviewUi());
}

// A review stores the version and sets the prompt and cancel counts back to 0. A new app version
// therefore begins with the first prompt again, but the launch count runs on, which is why launch
// 3 needs 180 s and not 300 s.
TEST_F(ReviewRulesTest, ReviewStopsThisVersionAndTheNextStartsAgain) {
  auto* s = Launch();
  Played(s, 300);
  s->AskShowReviewUi();
  Run(0.1);
  Prompt()->reviewBtn->onClick.Invoke();
  EXPECT_EQ(SaveText(S::ReviewedVersion), "1.0.0");
  EXPECT_EQ(SaveInt(S::ShowReviewCount), 0);
  EXPECT_EQ(SaveInt(S::DeniedReviewCount), 0);
  EXPECT_EQ(prefs->GetInt(S::ReviewShow, 0), 1);  // the in-app review flow started
  Run(0.5);
  s = Launch();
  Played(s, 9999);
  EXPECT_FALSE(s->CanShowReviewUi());

  device.appVersion = "1.1.0";
  s = Launch();
  Played(s, 179);
  EXPECT_FALSE(s->CanShowReviewUi());
  Played(s, 180);  // launch 3 is past the first due launch
  EXPECT_TRUE(s->CanShowReviewUi());
}

// The first cancel, in launch 1, schedules launch 3. The second cancel, made there, declines
// version 1.0.0 and leaves the third prompt unscheduled.
TEST_F(ReviewRulesTest, TwoCancelsStopTheVersionOfTheSecond) {
  auto* s = Launch();  // launch 1
  Played(s, 300);
  s->AskShowReviewUi();
  Run(0.1);
  Prompt()->cancelBtn->onClick.Invoke();
  Run(0.5);
  EXPECT_EQ(SaveInt("secondShowReviewLaunchNum"), 3);
  Launch();         // launch 2: not due
  s = Launch();     // launch 3: due
  Played(s, 300);
  s->AskShowReviewUi();
  Run(0.1);
  Prompt()->cancelBtn->onClick.Invoke();
  Run(0.5);
  EXPECT_EQ(SaveText(S::DeniedReviewVersion), "1.0.0");
  EXPECT_EQ(SaveInt("thirdShowReviewLaunchNum"), 0);  // nothing scheduled after the stop
  // Launches 4 to 9, which take in launch 7, where a third prompt would have fallen due (3 + 4).
  for (int i = 0; i < 6; ++i) {
    s = Launch();
    Played(s, 9999);
    EXPECT_FALSE(s->CanShowReviewUi());
  }
}

}  // namespace
