// The riddle's stored progress: damaged values read as sound defaults, and a best time only
// ever improves.
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "core/GameData.h"
#include "core/Keys.h"
#include "engine/Store.h"
#include "games/numberriddle/RiddleSave.h"

namespace {

// Gives each test an empty store in memory and GameData at its defaults. PlayerPrefs is bound to a
// raw pointer while the fixture owns the store, so TearDown unbinds it before the store is
// destroyed.
class RiddleSaveTest : public ::testing::Test {
 protected:
  std::unique_ptr<engine::IPrefsStore> prefs = engine::MakeMemoryPrefsStore();
  void SetUp() override {
    GameData::ResetToDefaults();
    engine::PlayerPrefs::Bind(prefs.get());
  }
  void TearDown() override {
    engine::PlayerPrefs::Bind(nullptr);
    GameData::ResetToDefaults();
  }
  // -999 means the key is absent. No test here stores that number, so it tells "never written"
  // from a written 0 or 1.
  static int32_t Stored(std::string_view key) { return engine::PlayerPrefs::GetInt(key, -999); }
};

TEST_F(RiddleSaveTest, LevelKeysAreSpelledAsStored) {
  EXPECT_EQ(RiddleSave::LevelKey(5, false), "numberRiddle55Level");
  EXPECT_EQ(RiddleSave::LevelKey(6, true), "numberRiddle66LevelHard");
  EXPECT_EQ(RiddleSave::LevelKey(3, false), "numberRiddle33Level");
  EXPECT_EQ(RiddleSave::LevelKey(8, true), "numberRiddle88LevelHard");
}

TEST_F(RiddleSaveTest, DamagedLevelsReadAndCountSanely) {
  struct Case { int32_t stored; int32_t reads; int32_t afterRaise; };
  // Values below 1 read as 1 and are raised from there: -7 reads as 1 and is stored as 2, not -6.
  // INT32_MAX reads as kMaxLevel and stays there when raised, so the count cannot overflow.
  const Case cases[] = {{-7, 1, 2}, {0, 1, 2}, {1, 1, 2}, {41, 41, 42},
                        {INT32_MAX, RiddleSave::kMaxLevel, RiddleSave::kMaxLevel},
                        {INT32_MIN, 1, 2}};
  for (const Case& c : cases) {
    const std::string key = RiddleSave::LevelKey(6, true);
    engine::PlayerPrefs::SetInt(key, c.stored);
    EXPECT_EQ(RiddleSave::Level(6, true), c.reads) << c.stored;
    RiddleSave::RaiseLevel(6, true);
    EXPECT_EQ(Stored(key), c.afterRaise) << c.stored;
  }
  EXPECT_EQ(RiddleSave::Level(4, false), 1) << "absent";
}

TEST_F(RiddleSaveTest, DamagedUnlocksReadAsLocked) {
  struct Case { int32_t stored; int32_t reads; };
  // Of these values just 1 unlocks. A plain test for nonzero would let 2, -1 and INT32_MAX
  // through.
  const Case cases[] = {{0, 0}, {1, 1}, {2, 0}, {-1, 0}, {INT32_MAX, 0}};
  for (const Case& c : cases) {
    engine::PlayerPrefs::SetInt(Keys::NumberRiddleUnlock(5, false), c.stored);
    EXPECT_EQ(RiddleSave::StoredUnlock(5, false, 0), c.reads) << c.stored;
  }
}

TEST_F(RiddleSaveTest, DamagedBestTimesReadAsNoTime) {
  struct Case { int32_t stored; int32_t reads; };
  // Zero and negative times give back the fallback passed in; 1 is the smallest time here that is
  // kept as it is.
  const Case cases[] = {{0, GameData::kNoBestTime}, {-3, GameData::kNoBestTime}, {1, 1}, {42, 42}, {20000, 20000}};
  for (const Case& c : cases) {
    engine::PlayerPrefs::SetInt(Keys::NumberRiddleBestTime(3, false), c.stored);
    EXPECT_EQ(RiddleSave::StoredBestTime(3, false, GameData::kNoBestTime), c.reads) << c.stored;
  }
}

// 42 s, then 50 s: the best stays 42 in memory and in the store, also when the field in
// memory was reset to "no time" between the two solves.
TEST_F(RiddleSaveTest, BestTimeOnlyImproves) {
  const std::string key = Keys::NumberRiddleBestTime(4, true);
  EXPECT_EQ(RiddleSave::RecordTime(4, true, 42), 42);
  EXPECT_EQ(GameData::numberRiddle44HardBestTime, 42);
  EXPECT_EQ(Stored(key), 42);
  EXPECT_EQ(RiddleSave::RecordTime(4, true, 50), 42);
  // The store still holds 42 while the field says there is no time. RecordTime has to look at
  // both: comparing with the field alone would let 50 replace 42.
  GameData::numberRiddle44HardBestTime = GameData::kNoBestTime;
  EXPECT_EQ(RiddleSave::RecordTime(4, true, 50), 42);
  EXPECT_EQ(GameData::numberRiddle44HardBestTime, 42);
  EXPECT_EQ(Stored(key), 42);
  EXPECT_EQ(RiddleSave::RecordTime(4, true, 41), 41);
  EXPECT_EQ(Stored(key), 41);
  EXPECT_EQ(RiddleSave::RecordTime(4, true, 41), 41) << "equal is no improvement";
  // A damaged field in memory is no best time.
  GameData::numberRiddle33BestTime = 0;
  // Taken as a real time, 0 would be lower than 12 and no solve could ever beat it.
  EXPECT_EQ(RiddleSave::RecordTime(3, false, 12), 12);
  EXPECT_EQ(Stored(Keys::NumberRiddleBestTime(3, false)), 12);
}

TEST_F(RiddleSaveTest, BuyingAndSkippingPayExactlyOnce) {
  struct Case { int32_t balance; bool bought; int32_t left; };
  // The price is 100: a balance of exactly 100 is enough and leaves 0, 99 is refused and stays 99,
  // and 250 leaves 150.
  const Case cases[] = {{100, true, 0}, {99, false, 99}, {250, true, 150}};
  for (const Case& c : cases) {
    // Both the field and the key are cleared, or the purchase in the first row would make the
    // board already owned in the second.
    GameData::hasUnlockNumberRiddle77Easy = 0;
    engine::PlayerPrefs::DeleteKey(Keys::NumberRiddleUnlock(7, false));
    GameData::moneyCount = c.balance;
    EXPECT_EQ(RiddleSave::Buy(7, false), c.bought) << c.balance;
    EXPECT_EQ(GameData::moneyCount, c.left);
    EXPECT_EQ(GameData::hasUnlockNumberRiddle77Easy, c.bought ? 1 : 0);
    // A refused purchase leaves the key absent; it does not write a 0.
    EXPECT_EQ(Stored(Keys::NumberRiddleUnlock(7, false)), c.bought ? 1 : -999);
    if (c.bought) {
      EXPECT_EQ(Stored(Keys::moneyCount), c.left);
    }
  }
  EXPECT_FALSE(RiddleSave::Buy(3, false)) << "3x3 has no lock to buy";
  GameData::moneyCount = 99;
  EXPECT_FALSE(RiddleSave::PayForSkip());
  EXPECT_EQ(GameData::moneyCount, 99);
}

TEST_F(RiddleSaveTest, ResetSetsEveryLevelToOneAndKeepsUnlocksAndTimes) {
  // Starting all twelve keys at 9, sizes 3 to 8 on both ladders, means that a 1 read later can
  // only come from the reset.
  for (bool hard : {false, true})
    for (int n = 3; n <= 8; ++n) engine::PlayerPrefs::SetInt(RiddleSave::LevelKey(n, hard), 9);
  engine::PlayerPrefs::SetInt(Keys::NumberRiddleUnlock(8, true), 1);
  engine::PlayerPrefs::SetInt(Keys::NumberRiddleBestTime(8, true), 77);
  RiddleSave::ResetLevels();
  for (bool hard : {false, true})
    for (int n = 3; n <= 8; ++n) EXPECT_EQ(Stored(RiddleSave::LevelKey(n, hard)), 1) << n << hard;
  EXPECT_EQ(Stored(Keys::NumberRiddleUnlock(8, true)), 1);
  EXPECT_EQ(Stored(Keys::NumberRiddleBestTime(8, true)), 77);
}

}  // namespace
