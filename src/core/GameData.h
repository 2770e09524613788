#pragma once
#include <cstdint>

// The process-wide shared state of every screen. It takes its defaults once per process and
// survives every scene change; while the app runs these fields are the truth and the
// preferences store mirrors them.
class GameData {
 public:
  // Stored values are fixed: the names travel to analytics as text (AdPlacementName).
  enum class AdPlacement : int32_t {
    RwdRiddleNext = 1,
    Rwd2048NeedHelp = 2,
    Rwd2048Continue = 3,
    Rwd2048Get3XMoney = 4,
    RwdGet100Diamond = 5,
    VdoBackHome = 6,
    IntVdoBackHome = 7,
    VdoPlayGame = 8,
    IntVdoPlayGame = 9,
    Null = 10,
    ShootMergeNeedHelp = 11,
    ShootMergeContinue = 12,
    ShootMergeGet3XMoney = 13,
    ShootMergeGetCoins = 14,
    BlockPuzzleGet3XMoney = 15,
    BlockPuzzleGetCoins = 16,
    ShoopUIVideoAdd100Money = 17,
    AddTipsNum = 18,
  };

  // The enumerator's own spelling; "Unknown" for a value outside the enumeration.
  static const char* AdPlacementName(AdPlacement placement);

  // A best time that has never been set.
  static constexpr int32_t kNoBestTime = 10000;

  static inline AdPlacement RwdPlacement = AdPlacement::Null;
  static inline int32_t minesweeperGameMode = 3;  // 1 Easy, 2 Medium, 3 Hard
  static inline bool gameStoped = true;
  static inline bool isGameOver = false;
  static inline int32_t moneyCount = 0;
  static inline int32_t soundVolume = 1;  // 0 silences every effect
  static inline int32_t shakeValue = 1;   // in memory only: each launch starts with vibration on

  static inline int32_t numberRiddle33BestTime = kNoBestTime;
  static inline int32_t numberRiddle44BestTime = kNoBestTime;
  static inline int32_t numberRiddle55BestTime = kNoBestTime;
  static inline int32_t numberRiddle66BestTime = kNoBestTime;
  static inline int32_t numberRiddle77BestTime = kNoBestTime;
  static inline int32_t numberRiddle88BestTime = kNoBestTime;

  static inline int32_t numberRiddle33HardBestTime = kNoBestTime;
  static inline int32_t numberRiddle44HardBestTime = kNoBestTime;
  static inline int32_t numberRiddle55HardBestTime = kNoBestTime;
  static inline int32_t numberRiddle66HardBestTime = kNoBestTime;
  static inline int32_t numberRiddle77HardBestTime = kNoBestTime;
  static inline int32_t numberRiddle88HardBestTime = kNoBestTime;

  static inline int32_t hasUnlockNumberRiddle44Hard = 0;
  static inline int32_t hasUnlockNumberRiddle55Hard = 0;
  static inline int32_t hasUnlockNumberRiddle66Hard = 0;
  static inline int32_t hasUnlockNumberRiddle77Hard = 0;
  static inline int32_t hasUnlockNumberRiddle88Hard = 0;

  static inline int32_t hasUnlockNumberRiddle44Easy = 0;
  static inline int32_t hasUnlockNumberRiddle55Easy = 0;
  static inline int32_t hasUnlockNumberRiddle66Easy = 0;
  static inline int32_t hasUnlockNumberRiddle77Easy = 0;
  static inline int32_t hasUnlockNumberRiddle88Easy = 0;

  // The riddle fields by board side n: best times for n 3..8, unlocks for n 4..8; null
  // outside those ranges. Lets the riddle code and the hub's read-back loop over sizes.
  static int32_t* BestTimeField(int n, bool hard);
  static int32_t* UnlockField(int n, bool hard);

  // Back to a fresh process's values (tests and the automation driver start runs with it).
  static void ResetToDefaults();
};

// Free spelling of GameData::AdPlacementName for callers that hold only the enum.
inline const char* AdPlacementName(GameData::AdPlacement placement) { return GameData::AdPlacementName(placement); }
