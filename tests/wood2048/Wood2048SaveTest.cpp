// The best score's key: its name, the read with its default, and the range it is trusted in.
#include <gtest/gtest.h>

#include <optional>

#include "engine/Store.h"
#include "games/wood2048/Rules2048.h"
#include "games/wood2048/Wood2048Save.h"

namespace {

class Wood2048SaveTest : public ::testing::Test {
 protected:
  // PlayerPrefs gets a raw pointer while the fixture keeps ownership, so TearDown unbinds it
  // before the store is destroyed.
  void SetUp() override { engine::PlayerPrefs::Bind(prefs.get()); }
  void TearDown() override { engine::PlayerPrefs::Bind(nullptr); }
  std::unique_ptr<engine::IPrefsStore> prefs = engine::MakeMemoryPrefsStore();
};

TEST_F(Wood2048SaveTest, StoredBestIsTrustedOnlyInTheReachableRange) {
  // An empty stored value stands for a key that was never written. The upper bound is inclusive:
  // kMaxScore reads back unchanged, one more reads as 0.
  const struct {
    std::optional<int32_t> stored;
    int32_t read;
  } cases[] = {{std::nullopt, 0}, {0, 0}, {1234, 1234}, {w2048::kMaxScore, w2048::kMaxScore},
               {w2048::kMaxScore + 1, 0}, {-1, 0}};
  for (const auto& c : cases) {
    prefs->DeleteAll();
    if (c.stored) prefs->SetInt("wood2048BestScore", *c.stored);
    EXPECT_EQ(Wood2048Save::BestScore(), c.read) << (c.stored ? *c.stored : -999);
  }
}

TEST_F(Wood2048SaveTest, PassedBestIsWrittenUnderItsKey) {
  Wood2048Save::BestScorePassed(2048);
  // The default of -1 tells a missing key from a written score.
  EXPECT_EQ(prefs->GetInt("wood2048BestScore", -1), 2048);
  EXPECT_EQ(Wood2048Save::BestScore(), 2048);
}

}  // namespace
