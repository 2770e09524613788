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
