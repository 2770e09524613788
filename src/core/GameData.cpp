/*
 * Names ad placements, maps a board size and difficulty to the field holding its best time or
 * unlock flag, and puts the shared game state back to its defaults. The reset goes through the
 * same two lookups, so its loops depend on their ranges.
 */
#include "core/GameData.h"

const char* GameData::AdPlacementName(AdPlacement placement) {
  // There is no default case, so a compiler that warns about unhandled enumerators can point out a
  // new placement without a name. Values outside the list reach "Unknown".
  switch (placement) {
    case AdPlacement::RwdRiddleNext: return "RwdRiddleNext";
    case AdPlacement::Rwd2048NeedHelp: return "Rwd2048NeedHelp";
    case AdPlacement::Rwd2048Continue: return "Rwd2048Continue";
    case AdPlacement::Rwd2048Get3XMoney: return "Rwd2048Get3XMoney";
    case AdPlacement::RwdGet100Diamond: return "RwdGet100Diamond";
    case AdPlacement::VdoBackHome: return "VdoBackHome";
    case AdPlacement::IntVdoBackHome: return "IntVdoBackHome";
    case AdPlacement::VdoPlayGame: return "VdoPlayGame";
    case AdPlacement::IntVdoPlayGame: return "IntVdoPlayGame";
    case AdPlacement::Null: return "Null";
    case AdPlacement::ShootMergeNeedHelp: return "ShootMergeNeedHelp";
    case AdPlacement::ShootMergeContinue: return "ShootMergeContinue";
    case AdPlacement::ShootMergeGet3XMoney: return "ShootMergeGet3XMoney";
    case AdPlacement::ShootMergeGetCoins: return "ShootMergeGetCoins";
    case AdPlacement::BlockPuzzleGet3XMoney: return "BlockPuzzleGet3XMoney";
    case AdPlacement::BlockPuzzleGetCoins: return "BlockPuzzleGetCoins";
    case AdPlacement::ShoopUIVideoAdd100Money: return "ShoopUIVideoAdd100Money";
    case AdPlacement::AddTipsNum: return "AddTipsNum";
  }
  return "Unknown";
}

// Returns the address of the field itself, so callers can write through it. Sizes 3 to 8 map to
// indexes 0 to 5: n = 5 with hard set gives index 2, numberRiddle55HardBestTime. Other sizes give
// null.
int32_t* GameData::BestTimeField(int n, bool hard) {
  static int32_t* const easy[] = {&numberRiddle33BestTime, &numberRiddle44BestTime, &numberRiddle55BestTime,
                                  &numberRiddle66BestTime, &numberRiddle77BestTime, &numberRiddle88BestTime};
  static int32_t* const hardOnes[] = {&numberRiddle33HardBestTime, &numberRiddle44HardBestTime,
                                      &numberRiddle55HardBestTime, &numberRiddle66HardBestTime,
                                      &numberRiddle77HardBestTime, &numberRiddle88HardBestTime};
  if (n < 3 || n > 8) return nullptr;
  return (hard ? hardOnes : easy)[n - 3];
}

int32_t* GameData::UnlockField(int n, bool hard) {
  static int32_t* const easy[] = {&hasUnlockNumberRiddle44Easy, &hasUnlockNumberRiddle55Easy,
                                  &hasUnlockNumberRiddle66Easy, &hasUnlockNumberRiddle77Easy,
                                  &hasUnlockNumberRiddle88Easy};
  static int32_t* const hardOnes[] = {&hasUnlockNumberRiddle44Hard, &hasUnlockNumberRiddle55Hard,
                                      &hasUnlockNumberRiddle66Hard, &hasUnlockNumberRiddle77Hard,
                                      &hasUnlockNumberRiddle88Hard};
  // Size 3 has no unlock field, so this table starts at 4 and its index is n - 4, not n - 3 as for
  // the best times.
  if (n < 4 || n > 8) return nullptr;
  return (hard ? hardOnes : easy)[n - 4];
}

void GameData::ResetToDefaults() {
  RwdPlacement = AdPlacement::Null;
  minesweeperGameMode = 3;
  gameStoped = true;
  isGameOver = false;
  moneyCount = 0;
  soundVolume = 1;
  shakeValue = 1;
  for (int n = 3; n <= 8; ++n) {
    *BestTimeField(n, false) = kNoBestTime;
    *BestTimeField(n, true) = kNoBestTime;
  }
  // Must start at 4: UnlockField(3, ...) is null, and the result is written through unchecked.
  for (int n = 4; n <= 8; ++n) {
    *UnlockField(n, false) = 0;
    *UnlockField(n, true) = 0;
  }
}
