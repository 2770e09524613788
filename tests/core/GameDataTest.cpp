/*
 * Pins the start values, field lookups, ad placement numbers and names, clock texts and storage
 * keys that other code relies on. The GameData checks work on static fields, so they first spoil
 * some values and then reset them. Where one rule covers many inputs, a local table of cases is
 * looped over, and the input printed with most failures tells which row broke. Nothing here needs
 * a world, a frame step or stored preferences.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/ClockText.h"
#include "core/GameData.h"
#include "core/Keys.h"

namespace {

using P = GameData::AdPlacement;

TEST(GameDataTest, FirstLaunchDefaults) {
  // These four fields are moved off their defaults first; on fresh statics the checks below could
  // pass even if ResetToDefaults did nothing.
  GameData::moneyCount = 55;
  GameData::shakeValue = 0;
  GameData::numberRiddle55HardBestTime = 12;
  GameData::hasUnlockNumberRiddle77Easy = 1;
  GameData::ResetToDefaults();

  EXPECT_EQ(GameData::RwdPlacement, P::Null);
  EXPECT_EQ(GameData::minesweeperGameMode, 3);
  EXPECT_TRUE(GameData::gameStoped);
  EXPECT_FALSE(GameData::isGameOver);
  EXPECT_EQ(GameData::moneyCount, 0);
  EXPECT_EQ(GameData::soundVolume, 1);
  EXPECT_EQ(GameData::shakeValue, 1);
  for (int n = 3; n <= 8; ++n)
    for (bool hard : {false, true}) EXPECT_EQ(*GameData::BestTimeField(n, hard), 10000) << n << hard;
  // Unlock flags start at size 4, one later than best times. UnlockField(3, ...) is null, so
  // beginning this loop at 3 would dereference a null pointer.
  for (int n = 4; n <= 8; ++n)
    for (bool hard : {false, true}) EXPECT_EQ(*GameData::UnlockField(n, hard), 0) << n << hard;
}

TEST(GameDataTest, RiddleFieldLookupPointsAtTheNamedFields) {
  // Addresses are compared because values would not tell the fields apart: after a reset the best
  // times all hold 10000, and a lookup returning the wrong field would still pass.
  EXPECT_EQ(GameData::BestTimeField(3, false), &GameData::numberRiddle33BestTime);
  EXPECT_EQ(GameData::BestTimeField(8, true), &GameData::numberRiddle88HardBestTime);
  EXPECT_EQ(GameData::UnlockField(4, true), &GameData::hasUnlockNumberRiddle44Hard);
  EXPECT_EQ(GameData::UnlockField(8, false), &GameData::hasUnlockNumberRiddle88Easy);
  // Sizes outside the range give nullptr, so a caller must check the result before reading through
  // it.
  EXPECT_EQ(GameData::BestTimeField(2, false), nullptr);
  EXPECT_EQ(GameData::BestTimeField(9, true), nullptr);
  EXPECT_EQ(GameData::UnlockField(3, true), nullptr);
}

TEST(GameDataTest, PlacementValuesAndAnalyticsNames) {
  struct Case {
    P placement;
    int value;
    const char* name;
  };
  const Case cases[] = {
      {P::RwdRiddleNext, 1, "RwdRiddleNext"},
      {P::Rwd2048NeedHelp, 2, "Rwd2048NeedHelp"},
      {P::Rwd2048Continue, 3, "Rwd2048Continue"},
      {P::Rwd2048Get3XMoney, 4, "Rwd2048Get3XMoney"},
      {P::RwdGet100Diamond, 5, "RwdGet100Diamond"},
      {P::VdoBackHome, 6, "VdoBackHome"},
      {P::IntVdoBackHome, 7, "IntVdoBackHome"},
      {P::VdoPlayGame, 8, "VdoPlayGame"},
      {P::IntVdoPlayGame, 9, "IntVdoPlayGame"},
      {P::Null, 10, "Null"},
      {P::ShootMergeNeedHelp, 11, "ShootMergeNeedHelp"},
      {P::ShootMergeContinue, 12, "ShootMergeContinue"},
      {P::ShootMergeGet3XMoney, 13, "ShootMergeGet3XMoney"},
      {P::ShootMergeGetCoins, 14, "ShootMergeGetCoins"},
      {P::BlockPuzzleGet3XMoney, 15, "BlockPuzzleGet3XMoney"},
      {P::BlockPuzzleGetCoins, 16, "BlockPuzzleGetCoins"},
      {P::ShoopUIVideoAdd100Money, 17, "ShoopUIVideoAdd100Money"},
      {P::AddTipsNum, 18, "AddTipsNum"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(static_cast<int>(c.placement), c.value) << c.name;
    EXPECT_STREQ(AdPlacementName(c.placement), c.name);
  }
  // A number with no enumerator still gets a printable name.
  EXPECT_STREQ(GameData::AdPlacementName(static_cast<P>(42)), "Unknown");
}

TEST(ClockTextTest, MinutesAndSeconds) {
  struct Case {
    int seconds;
    const char* text;
  };
  // Minutes are padded to two digits but never carried into hours: 6005 seconds are 100 minutes
  // and 5 seconds, hence "100:05".
  const Case cases[] = {{0, "00:00"},    {9, "00:09"},    {59, "00:59"},   {60, "01:00"},
                        {599, "09:59"},  {600, "10:00"},  {605, "10:05"},  {3599, "59:59"},
                        {3600, "60:00"}, {6000, "100:00"}, {6005, "100:05"}};
  for (const auto& c : cases) EXPECT_EQ(ClockText(c.seconds), c.text) << c.seconds;
}

TEST(KeysTest, BuiltKeysJoinNumbersWithoutSeparator) {
  struct Case {
    std::string built;
    const char* text;
  };
  // The riddle size is written twice, so 3 becomes "33", and only the hard variant of a best time
  // adds a word. Unlock keys name both variants.
  const Case cases[] = {
      {Keys::ShootMergeBtnValue(3, 5), "ShootMergeBtnValue35"},
      {Keys::NumberRiddleBestTime(3, false), "numberRiddle33BestTime"},
      {Keys::NumberRiddleBestTime(8, true), "numberRiddle88HardBestTime"},
      {Keys::NumberRiddleUnlock(4, true), "hasUnlockNumberRiddle44Hard"},
      {Keys::NumberRiddleUnlock(8, false), "hasUnlockNumberRiddle88Easy"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.built, c.text);
}

}  // namespace
