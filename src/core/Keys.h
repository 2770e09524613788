#pragma once
#include <string>
#include <string_view>

// The catalogue of stored keys. Each constant is named by its own text; prefixed keys are
// built by appending decimal numbers with no separator ("score" and mode 2 give "score2").
// A game's board keys belong to its save module (Minesweeper's: games/minesweeper/MineSave.h).
namespace Keys {

// ---- preferences store, shared by several screens
inline constexpr std::string_view moneyCount = "moneyCount";
inline constexpr std::string_view soundVolume = "soundVolume";
// 1: decorative motion cut short (the settings' switch); absent or 0: as the system asks.
inline constexpr std::string_view ReduceMotion = "ReduceMotion";
// The games whose how-to-play panel has been seen, one bit each (core/HowToPlay.h).
inline constexpr std::string_view HowToPlaySeen = "HowToPlaySeen";

// ---- preferences store, owned by one game or service
// block puzzle best scores: games/blockpuzzle/BlockPuzzleSave.h
// Wood 2048's best score: games/wood2048/Wood2048Save.h
// shoot merge's saved game and best score: games/shootmerge/ShootMergeSave.h
inline constexpr std::string_view PassPrivacy = "PassPrivacy";
inline constexpr std::string_view ReviewShow = "ReviewShow";
inline constexpr std::string_view IconAdConfigVersion = "IconAdConfigVersion";
inline constexpr std::string_view ShowMyAd = "ShowMyAd";

// ---- save-file store
inline constexpr std::string_view LaunchNum = "LaunchNum";
inline constexpr std::string_view ShowReviewCount = "ShowReviewCount";
inline constexpr std::string_view secondShowReviewLaunchNum = "secondShowReviewLaunchNum";
inline constexpr std::string_view thirdShowReviewLaunchNum = "thirdShowReviewLaunchNum";
inline constexpr std::string_view DeniedLaunchNum = "DeniedLaunchNum";
inline constexpr std::string_view DeniedReviewCount = "DeniedReviewCount";
inline constexpr std::string_view DeniedReviewVersion = "DeniedReviewVersion";
inline constexpr std::string_view ReviewedVersion = "ReviewedVersion";
inline constexpr std::string_view OPN_AD_TIME_OUT_DATE_TIME = "OPN_AD_TIME_OUT_DATE_TIME";
inline constexpr std::string_view OPN_AD_CAN_SHOW_DATE_TIME = "OPN_AD_CAN_SHOW_DATE_TIME";
inline constexpr std::string_view INT_AD_TIME_OUT_DATE_TIME = "INT_AD_TIME_OUT_DATE_TIME";
inline constexpr std::string_view INT_AD_CAN_SHOW_DATE_TIME = "INT_AD_CAN_SHOW_DATE_TIME";
inline constexpr std::string_view RWD_AD_TIME_OUT_DATE_TIME = "RWD_AD_TIME_OUT_DATE_TIME";
inline constexpr std::string_view hasShowOfflineUi = "hasShowOfflineUi";
inline constexpr std::string_view showOfflineUiTime = "showOfflineUiTime";
inline constexpr std::string_view UPDATE_DIC_VALUE = "UPDATE_DIC_VALUE";


// ---- Number Riddle, n = board side (3..8; unlocks 4..8)
// "numberRiddle" nn "BestTime" / "numberRiddle" nn "HardBestTime"
std::string NumberRiddleBestTime(int n, bool hard);
// "hasUnlockNumberRiddle" nn "Hard" / "Easy"
std::string NumberRiddleUnlock(int n, bool hard);

}  // namespace Keys
