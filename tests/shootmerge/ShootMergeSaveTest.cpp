/*
 * Checks how a shoot-merge game is written to the preferences and read back, using an in-memory
 * store bound for the length of one test. The tests save a game, inspect or overwrite single keys
 * through PlayerPrefs, then read it again. A log sink gathers the lines above or below Info level,
 * so a good save can be required to stay silent and a refused one to log once.
 */
#include <gtest/gtest.h>

#include <memory>

#include "BoardTestSupport.h"
#include "engine/Log.h"
#include "engine/Store.h"
#include "games/shootmerge/ShootMergeSave.h"

namespace {

using ShootMergeSave::SavedGame;
using engine::PlayerPrefs;

class ShootMergeSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerPrefs::Bind(prefs.get());
    // The sink captures this, so TearDown has to remove it before the fixture and its list are
    // destroyed.
    sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
      if (level != engine::LogLevel::Info) warnings.emplace_back(line);
    });
  }
  void TearDown() override {
    engine::Log::RemoveSink(sink);
    PlayerPrefs::Bind(nullptr);
  }
  std::unique_ptr<engine::IPrefsStore> prefs = engine::MakeMemoryPrefsStore();
  std::vector<std::string> warnings;
  int sink = 0;
};

TEST_F(ShootMergeSaveTest, RoundTripKeepsBoardScoreAndSteps) {
  SavedGame g;
  g.values = sm_test::Values(sm_test::Rows({"4096 2 8 . . .", "16 . 8 . . .", ". . 64 . . .", ". . . . . .",
                                            ". . . . . .", ". . . . . .", ". . . . . ."}));
  g.score = 1234;
  g.step = 77;
  ShootMergeSave::Save(g);
  EXPECT_EQ(PlayerPrefs::GetInt("ShootMergeBtnValue00", -1), 4096);
  // The digits are row, then column: 22 is the 64 in the third row, 65 the last cell of 7 rows by
  // 6.
  EXPECT_EQ(PlayerPrefs::GetInt("ShootMergeBtnValue22", -1), 64);
  EXPECT_EQ(PlayerPrefs::GetInt("ShootMergeBtnValue65", -1), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("ShootMergeScore", -1), 1234);
  EXPECT_EQ(PlayerPrefs::GetInt("ShootMergeStep", -1), 77);
  EXPECT_TRUE(ShootMergeSave::CanContinue());
  EXPECT_EQ(ShootMergeSave::Read(), g);
  EXPECT_TRUE(warnings.empty());
}

TEST_F(ShootMergeSaveTest, AnEmptyBoardStoresFortyTwoZerosAndNoContinue) {
  ShootMergeSave::Save(SavedGame{});
  int zeros = 0;
  // Walking the stored entries proves the zeros were written; a GetInt default could hide a
  // missing key.
  for (const auto& e : prefs->All()) zeros += e.key.starts_with("ShootMergeBtnValue") && e.isInt && e.intValue == 0;
  EXPECT_EQ(zeros, 42);
  EXPECT_EQ(PlayerPrefs::GetInt("canContinue", -1), 0);
}

TEST_F(ShootMergeSaveTest, ADamagedSaveIsRefusedAsAWholeWithOneLogLine) {
  struct Case {
    const char* name;
    const char* key;
    int32_t value;
  };
  // Each case spoils one key of the same good save. Column 0 holds 8, 16, 2, so zeroing row 1
  // leaves the 2 below a hole.
  const Case cases[] = {
      {"gap in a column", "ShootMergeBtnValue10", 0},
      {"not a power of two", "ShootMergeBtnValue11", 6},
      {"a one", "ShootMergeBtnValue01", 1},
      {"negative value", "ShootMergeBtnValue01", -8},
      {"negative score", "ShootMergeScore", -5},
      {"negative steps", "ShootMergeStep", -1},
      {"steps out of range", "ShootMergeStep", ShootMergeSave::kMaxStep + 1},
  };
  for (const Case& k : cases) {
    SavedGame g;
    g.values = sm_test::Values(sm_test::Rows({"8 2 . . . .", "16 4 . . . .", "2 . . . . .", ". . . . . .",
                                              ". . . . . .", ". . . . . .", ". . . . . ."}));
    g.score = 10;
    g.step = 3;
    ShootMergeSave::Save(g);
    ASSERT_TRUE(ShootMergeSave::Read().has_value()) << k.name;
    PlayerPrefs::SetInt(k.key, k.value);
    warnings.clear();
    EXPECT_FALSE(ShootMergeSave::Read().has_value()) << k.name;
    EXPECT_EQ(warnings.size(), 1u) << k.name;
    // A refused Read also resets the store, so no part of the damaged game survives.
    EXPECT_EQ(ShootMergeSave::ReadRaw(), SavedGame{}) << k.name << ": the store holds a new game";
    EXPECT_FALSE(ShootMergeSave::CanContinue()) << k.name;
  }
}

}  // namespace
