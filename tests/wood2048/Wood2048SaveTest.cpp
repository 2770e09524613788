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

namespace {

class Wood2048KeptGameTest : public Wood2048SaveTest {};

Wood2048Save::SavedGame AGame() {
  Wood2048Save::SavedGame g;
  g.board.at(1, 1) = 2;
  g.board.at(2, 3) = 128;
  g.board.at(4, 4) = 4;
  g.score = 1234;
  g.step = 56;
  g.timeSeconds = 78;
  g.hasContinue = true;
  return g;
}

TEST_F(Wood2048KeptGameTest, AKeptGameComesBackAsItWasLeft) {
  Wood2048Save::Save(AGame());
  EXPECT_TRUE(prefs->HasKey("wood2048SavedGame"));
  EXPECT_EQ(Wood2048Save::Read(), AGame());
  Wood2048Save::Clear();
  EXPECT_EQ(Wood2048Save::Read(), std::nullopt);
  EXPECT_FALSE(prefs->HasKey("wood2048SavedGame"));
}

// A kept text that no game can have left is refused as a whole and removed.
TEST_F(Wood2048KeptGameTest, TextsNoGameLeavesAreRefusedAndRemoved) {
  const std::string tiles = " 2 0 0 0 0 0 128 0 0 0 0 0 0 0 0 4";
  const std::string full = " 2 4 2 4 4 2 4 2 2 4 2 4 4 2 4 2";
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"another format", "2 1234 56 78 1" + tiles},
      {"a tile missing", "1 1234 56 78 1 2 0 0"},
      {"a tile too many", "1 1234 56 78 1" + tiles + " 2"},
      {"not a number", "1 1234 56 78 1" + std::string(" 2 x 0 0 0 0 128 0 0 0 0 0 0 0 0 4")},
      {"a 6", "1 1234 56 78 1" + std::string(" 6 0 0 0 0 0 128 0 0 0 0 0 0 0 0 4")},
      {"a 1", "1 1234 56 78 1" + std::string(" 1 0 0 0 0 0 128 0 0 0 0 0 0 0 0 4")},
      {"a negative score", "1 -1 56 78 1" + tiles},
      {"a score past any game", "1 " + std::to_string(w2048::kMaxScore + 1) + " 56 78 1" + tiles},
      {"negative steps", "1 1234 -5 78 1" + tiles},
      {"negative time", "1 1234 56 -1 1" + tiles},
      {"a continue flag of 2", "1 1234 56 78 2" + tiles},
      {"an empty board", "1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0"},
      {"a full board without a move", "1 100 80 60 0" + full},
      {"empty", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Wood2048Save::Decode(c.text), std::nullopt) << c.text;
    prefs->SetString("wood2048SavedGame", c.text);
    EXPECT_EQ(Wood2048Save::Read(), std::nullopt);
    EXPECT_FALSE(prefs->HasKey("wood2048SavedGame"));
  }
  // A full board with a pair left to merge can still be played on.
  EXPECT_TRUE(Wood2048Save::Decode("1 100 80 60 0 2 2 2 4 4 2 4 2 2 4 2 4 4 2 4 2").has_value());
}

}  // namespace
