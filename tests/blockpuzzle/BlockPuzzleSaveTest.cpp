// The block puzzle's stored bests: one key per mode, and which stored values count.
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "engine/Store.h"
#include "games/blockpuzzle/BlockPuzzleSave.h"

namespace {

// Binds PlayerPrefs to an in-memory store so that a best written through BlockPuzzleSave can be
// read back by its raw key. The fixture owns the store and unbinds it in TearDown, before the
// member is destroyed, so PlayerPrefs is not left pointing at freed memory. The check on plausible
// values is a plain TEST that binds no store.
class BlockPuzzleSaveTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::PlayerPrefs::Bind(prefs.get()); }
  void TearDown() override { engine::PlayerPrefs::Bind(nullptr); }
  std::unique_ptr<engine::IPrefsStore> prefs = engine::MakeMemoryPrefsStore();
};

TEST_F(BlockPuzzleSaveTest, EachModeKeepsItsBestUnderItsOwnKey) {
  EXPECT_EQ(BlockPuzzleSave::StoredBest(false), 0);
  BlockPuzzleSave::NewBest(false, 120);
  BlockPuzzleSave::NewBest(true, 45);
  // Reading the raw key with a default of -1 tells a missing key apart from a stored 0.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("blockPuzzleClassicBestScore", -1), 120);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("blockPuzzleChallengeBestScore", -1), 45);
  EXPECT_EQ(BlockPuzzleSave::StoredBest(false), 120);
  EXPECT_EQ(BlockPuzzleSave::StoredBest(true), 45);
}

TEST(BlockPuzzleSave, OnlyValuesPlayCanMakeCountAsABest) {
  struct Case {
    int32_t stored, comparable;
  };
  // The limit itself still counts, while one more, or anything below zero, compares as 0.
  for (const Case& c : {Case{0, 0}, Case{5000, 5000}, Case{-1, 0}, Case{INT32_MIN, 0},
                        Case{BlockPuzzleSave::kMaxPlausibleBest, BlockPuzzleSave::kMaxPlausibleBest},
                        Case{BlockPuzzleSave::kMaxPlausibleBest + 1, 0}, Case{INT32_MAX, 0}})
    EXPECT_EQ(BlockPuzzleSave::ComparableBest(c.stored), c.comparable) << c.stored;
}

}  // namespace

namespace {

using BlockKeptGameTest = BlockPuzzleSaveTest;

BlockPuzzleSave::SavedGame AGame() {
  BlockPuzzleSave::SavedGame g;
  g.challenge = true;
  g.score = 321;
  g.step = 17;
  g.timeSeconds = 95;
  g.cells[0] = 3;
  g.cells[40] = 0;
  g.cells[80] = 12;
  g.tray = {"line2h", "", "single"};
  return g;
}

TEST_F(BlockKeptGameTest, AKeptGameComesBackAsItWasLeft) {
  BlockPuzzleSave::Save(AGame());
  EXPECT_TRUE(prefs->HasKey("blockPuzzleSavedGame"));
  EXPECT_EQ(BlockPuzzleSave::Read(), AGame());
  BlockPuzzleSave::Clear();
  EXPECT_EQ(BlockPuzzleSave::Read(), std::nullopt);
  EXPECT_FALSE(prefs->HasKey("blockPuzzleSavedGame"));
}

// A kept text that no game can have left is refused as a whole and removed.
TEST_F(BlockKeptGameTest, TextsNoGameLeavesAreRefusedAndRemoved) {
  std::string cells;
  for (int i = 0; i < 81; ++i) cells += " .";
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"another format", "2 0 10 2 5" + cells + " single - -"},
      {"a mode of 2", "1 2 10 2 5" + cells + " single - -"},
      {"a negative score", "1 0 -10 2 5" + cells + " single - -"},
      {"negative steps", "1 0 10 -2 5" + cells + " single - -"},
      {"negative time", "1 0 10 2 -5" + cells + " single - -"},
      {"a cell missing", "1 0 10 2 5" + cells.substr(2) + " single - -"},
      {"a cell that is no colour", "1 0 10 2 5 x" + cells.substr(2) + " single - -"},
      {"a negative colour", "1 0 10 2 5 -1" + cells.substr(2) + " single - -"},
      {"a slot missing", "1 0 10 2 5" + cells + " single -"},
      {"a slot too many", "1 0 10 2 5" + cells + " single - - single"},
      {"an empty tray", "1 0 10 2 5" + cells + " - - -"},
      {"empty", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(BlockPuzzleSave::Decode(c.text), std::nullopt) << c.text;
    prefs->SetString("blockPuzzleSavedGame", c.text);
    EXPECT_EQ(BlockPuzzleSave::Read(), std::nullopt);
    EXPECT_FALSE(prefs->HasKey("blockPuzzleSavedGame"));
  }
}

}  // namespace
