// Counters the services keep in the save file, stored at the edge of their range: one more
// stays at the edge instead of overflowing (UBSan would stop the run).
#include <climits>

#include "engine/Math.h"
#include "services/KV_SocialServices.h"
#include "ServicesFixture.h"

namespace {

using S = KV_SocialServices;

class StoredCountersTest : public ServicesFixture {};

TEST_F(StoredCountersTest, TheLaunchAndReviewCountsStayInRange) {
  save->SetInt(S::LaunchNum, INT32_MAX);
  save->SetInt(S::DeniedReviewCount, INT32_MAX);
  save->SetInt(S::ShowReviewCount, 1);
  world->Instantiate({"Social", [](engine::Node& n) { n.AddComponent<KV_SocialServices>(); }});
  Run(2.0 / 60);
  KV_SocialServices* s = KV_SocialServices::instance;
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->curLaunchNum, INT32_MAX);
  EXPECT_EQ(save->GetInt(S::LaunchNum, 0), INT32_MAX);
  s->OnLaterBtnClicked();  // the next prompt is due some launches on
  EXPECT_EQ(s->secondShowReviewLaunchNum, INT32_MAX);
  s->OnCancelBtnClicked();
  EXPECT_EQ(save->GetInt(S::DeniedReviewCount, 0), INT32_MAX);
}

TEST(SaturatingAddTest, HoldsAtTheEdges) {
  const struct {
    int32_t a, b, sum;
  } cases[] = {{INT32_MAX, 1, INT32_MAX}, {INT32_MIN, -1, INT32_MIN}, {INT32_MAX, INT32_MIN, -1},
               {-5, 3, -2},               {INT32_MIN, INT32_MAX, -1}, {INT32_MAX - 1, 1, INT32_MAX}};
  for (const auto& c : cases) EXPECT_EQ(engine::SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

}  // namespace
