#pragma once
// Catalogue of the sprite names the skin knows how to draw. Screen builders put these into
// engine::Image::sprite; the node's Image.color tints the sprite (white = natural colours).
#include <array>
#include <string>
#include <string_view>

namespace art::sprite {

// Panels and masks
inline constexpr const char* kPanel = "panel";            // light rounded dialog panel
inline constexpr const char* kPanelDark = "panel/dark";   // dark rounded panel
inline constexpr const char* kPanelInner = "panel/inner"; // inset area inside a dialog
inline constexpr const char* kTitleRibbon = "panel/ribbon"; // dialog title ribbon
inline constexpr const char* kDimMask = "mask/dim";       // semi-transparent black full screen
inline constexpr const char* kToast = "toast";            // tip / notice backdrop
inline constexpr const char* kWhite = "white";            // plain rectangle in the tint
inline constexpr const char* kFocusRing = "ui/focus";     // the keyboard's focus ring round a button

// Buttons (rounded, bevelled); the "/pressed" look is drawn darker and lower.
inline constexpr const char* kBtnGreen = "btn/green";  // primary
inline constexpr const char* kBtnBlue = "btn/blue";
inline constexpr const char* kBtnOrange = "btn/orange";
inline constexpr const char* kBtnRed = "btn/red";
inline constexpr const char* kBtnGrey = "btn/grey";
inline constexpr const char* kBtnGold = "btn/gold";  // light: a dark caption, a chosen mode
inline constexpr const char* kBtnPrimary = kBtnGreen;
inline std::string Pressed(std::string_view buttonSprite) { return std::string(buttonSprite) + "/pressed"; }
inline constexpr const char* kBtnRound = "btn/round";      // round icon button backdrop
inline constexpr const char* kBtnRoundDark = "btn/round/dark";
inline constexpr const char* kLanguageBtn = "btn/language"; // language-button backdrop
inline constexpr const char* kLanguageBtnSelected = "btn/language/selected";

// Icons (drawn inside their rect; tint them white on coloured buttons)
inline constexpr const char* kClose = "icon/close";     // "X" close button (red circle)
inline constexpr const char* kBack = "icon/back";       // back arrow
inline constexpr const char* kSettings = "icon/settings";  // gear
inline constexpr const char* kSoundOn = "icon/sound_on";
inline constexpr const char* kSoundOff = "icon/sound_off";
inline constexpr const char* kVibrationOn = "icon/vibration_on";
inline constexpr const char* kVibrationOff = "icon/vibration_off";
inline constexpr const char* kSwitchOn = "switch/on";   // toggle track + knob
inline constexpr const char* kSwitchOff = "switch/off";
inline constexpr const char* kLock = "icon/lock";
inline constexpr const char* kStar = "icon/star";
inline constexpr const char* kStarEmpty = "icon/star_empty";
inline constexpr const char* kDiamond = "icon/diamond";
inline constexpr const char* kCoin = "icon/coin";
inline constexpr const char* kVideo = "icon/video";     // play / rewarded video
inline constexpr const char* kHint = "icon/hint";       // light bulb
inline constexpr const char* kFlag = "icon/flag";
inline constexpr const char* kQuestion = "icon/question";
inline constexpr const char* kMine = "icon/mine";
inline constexpr const char* kPlus = "icon/plus";
inline constexpr const char* kUndo = "icon/undo";
inline constexpr const char* kRemove = "icon/remove";   // hammer-like remove tool
inline constexpr const char* kExchange = "icon/exchange";
inline constexpr const char* kRestart = "icon/restart";
inline constexpr const char* kHome = "icon/home";
inline constexpr const char* kShare = "icon/share";
inline constexpr const char* kRate = "icon/rate";       // heart/star rate
inline constexpr const char* kTrophy = "icon/trophy";
inline constexpr const char* kClock = "icon/clock";
inline constexpr const char* kGlobe = "icon/globe";     // language
inline constexpr const char* kCheck = "icon/check";
inline constexpr const char* kNoWifi = "icon/no_wifi";
inline constexpr const char* kPause = "icon/pause";

// Bars
inline constexpr const char* kProgressBack = "bar/back";
inline constexpr const char* kProgressFill = "bar/fill";  // uses Image::fillAmount

// Loading screen
inline constexpr const char* kLoadingBackground = "loading/bg";
inline constexpr const char* kLoadingLogo = "loading/logo";
inline constexpr const char* kHubBackground = "hub/bg";

// Hub game entries
inline constexpr const char* kCardMinesweeper = "card/minesweeper";
inline constexpr const char* kCardBlockPuzzle = "card/blockpuzzle";
inline constexpr const char* kCardWood2048 = "card/wood2048";
inline constexpr const char* kCardShootMerge = "card/shootmerge";
inline constexpr const char* kCardNumberRiddle = "card/numberriddle";

// Ads
inline constexpr const char* kBannerStrip = "ad/banner";
inline constexpr const char* kHouseAdFrame = "ad/house";

// Minesweeper
inline constexpr const char* kMineCovered = "mine/covered";
inline constexpr const char* kMineCoveredPressed = "mine/covered/pressed";
inline constexpr const char* kMineOpened = "mine/opened";
inline constexpr const char* kMineExploded = "mine/exploded";
inline constexpr const char* kMineBoard = "mine/board";
// "mine/num/1".."mine/num/8": opened cell with a coloured number; 0 gives the plain opened cell.
inline std::string MineNumber(int n) {
  if (n <= 0 || n > 8) return kMineOpened;
  return "mine/num/" + std::to_string(n);
}

// Block puzzle
inline constexpr const char* kBlockBoard = "block/board";
inline constexpr const char* kBlockCellEmpty = "block/empty";
inline constexpr const char* kBlockCellShadow = "block/shadow";  // placement preview
inline constexpr int kBlockColorCount = 6;
// "block/wood/0".."block/wood/5": filled wood block in one of the wood tones (index wraps).
inline std::string BlockCell(int colorIndex) {
  int i = ((colorIndex % kBlockColorCount) + kBlockColorCount) % kBlockColorCount;
  return "block/wood/" + std::to_string(i);
}

// The block puzzle screen's own looks: a light bevelled board cell, bright piece cells
// "block/piece/0".."block/piece/6" and the grey cell of a piece that fits nowhere.
inline constexpr const char* kBlockSlot = "block/slot";
// The wooden board with its 9x9 empty cells in one picture (one blit instead of 81); the
// cells fill the rect inset on each side by kBlockGridPad of its width.
inline constexpr const char* kBlockGrid = "block/grid9";
inline constexpr float kBlockGridPad = 12.f / 519.f;
// The board's 3x3 squares alternate, a checkerboard of squares: the four beside the middle
// one are drawn darker (row and column from 0 at the top left).
constexpr bool BlockSquareShaded(int row, int col) { return (row / 3 + col / 3) % 2 == 1; }
inline constexpr const char* kBlockPieceGrey = "block/piece/grey";
inline constexpr const char* kBlockLiftShadow = "block/liftshadow";  // under a lifted piece's cell
inline constexpr int kBlockPieceColorCount = 7;
inline std::string BlockPiece(int colorIndex) {
  int i = ((colorIndex % kBlockPieceColorCount) + kBlockPieceColorCount) % kBlockPieceColorCount;
  return "block/piece/" + std::to_string(i);
}

// Wood 2048
inline constexpr const char* kWoodBoard = "wood/board";        // board background
inline constexpr const char* kWoodBoardCell = "wood/cell";     // empty slot
inline constexpr const char* kWoodBackground = "wood/bg";      // screen background planks
inline constexpr const char* kWood2048Shadow = "wood2048/shadow";  // soft shadow strip under a tile
// The 2048 board in one picture: the frame and its 4x4 empty cells, the cells at a pitch of
// 150/660 of the side around the centre (a frame of 660 holds cells of pitch 150).
inline constexpr const char* kWood2048Grid = "wood2048/grid";
inline constexpr float kWood2048GridPitch = 150.f / 660.f;
inline constexpr float kWood2048GridCell = 146.f / 660.f;
inline constexpr const char* kWood2048Plate = "wood2048/plate";    // score plate on the top bar
inline constexpr std::array<int, 12> kTile2048Values{2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096};
// "wood2048/2".."wood2048/4096" with the number painted on; any other value gives
// "wood2048/big", the darkest tile without a number (the screen writes the number on it).
inline std::string Tile2048(int value) {
  for (int v : kTile2048Values)
    if (v == value) return "wood2048/" + std::to_string(value);
  return "wood2048/big";
}

// Shoot merge
inline constexpr const char* kShootBoard = "shoot/board";
inline constexpr const char* kShootColumn = "shoot/column";    // column lane
inline constexpr const char* kShootAim = "shoot/aim";          // column highlight
inline constexpr const char* kShootBackground = "shoot/bg";
inline constexpr const char* kShootField = "shoot/field";  // the board with its six column lanes, 640 x 740
inline constexpr const char* kShootTileShadow = "shoot/shadow";  // soft drop shadow under a tile
inline constexpr const char* kShootAimLine = "shoot/line";       // the aiming line over a column
inline constexpr const char* kShootLauncher = "shoot/launcher";  // the pad of the waiting tile
inline constexpr const char* kShootToolGlow = "shoot/glow";      // behind a tool button while it is open
inline constexpr std::array kShootMergeSprites{kShootBackground, kShootField, kShootTileShadow, kShootAimLine, kShootLauncher,
                                               kShootToolGlow};
// "shoot/<value>" for powers of two 2..2^20 (colour cycles); others "shoot/big".
inline std::string ShootTile(int value) {
  if (value >= 2 && value <= (1 << 20) && (value & (value - 1)) == 0) return "shoot/" + std::to_string(value);
  return "shoot/big";
}

// Number riddle
inline constexpr const char* kRiddleBoard = "riddle/board";
inline constexpr const char* kRiddleTile = "riddle/tile";          // plain tile (number is a Label)
inline constexpr const char* kRiddleTileCorrect = "riddle/tile/correct";  // tile in its home place
inline constexpr const char* kRiddleLevelOpen = "riddle/level";
inline constexpr const char* kRiddleLevelLocked = "riddle/level/locked";
inline constexpr const char* kRiddleTileShadow = "riddle/shadow";    // soft shadow under a tile
inline constexpr const char* kRiddleTileShadowOff = "riddle/shadow/off";  // the shadow turned off: paints nothing (so not in kAllFixed)
inline constexpr const char* kRiddleLock = "riddle/lock";            // price plate over a locked board
inline constexpr const char* kRiddleCountdown = "riddle/countdown";  // hard-mode countdown disc
inline constexpr const char* kRiddleBackground = "riddle/bg";        // board screen backdrop
inline constexpr const char* kRiddleRays = "riddle/rays";            // light rays behind the result
// "riddle/tile/<n>" draws the tile with its number on it.
inline std::string RiddleTile(int number) { return "riddle/tile/" + std::to_string(number); }
// "riddle/board/<n>": the frame of an n x n board with its cell wells (n 3..8).
inline std::string RiddleBoard(int n) { return "riddle/board/" + std::to_string(n); }

// Every fixed name, for the gallery and tests.
inline constexpr std::array kAllFixed{
    kPanel, kPanelDark, kPanelInner, kTitleRibbon, kDimMask, kToast, kWhite, kFocusRing,
    kBtnGreen, kBtnBlue, kBtnOrange, kBtnRed, kBtnGrey, kBtnGold, kBtnRound, kBtnRoundDark,
    kLanguageBtn, kLanguageBtnSelected,
    kClose, kBack, kSettings, kSoundOn, kSoundOff, kVibrationOn, kVibrationOff, kSwitchOn, kSwitchOff,
    kLock, kStar, kStarEmpty, kDiamond, kCoin, kVideo, kHint, kFlag, kQuestion, kMine, kPlus,
    kUndo, kRemove, kExchange, kRestart, kHome, kShare, kRate, kTrophy, kClock, kGlobe, kCheck,
    kNoWifi, kPause,
    kProgressBack, kProgressFill, kLoadingBackground, kLoadingLogo, kHubBackground,
    kCardMinesweeper, kCardBlockPuzzle, kCardWood2048, kCardShootMerge, kCardNumberRiddle,
    kBannerStrip, kHouseAdFrame,
    kMineCovered, kMineCoveredPressed, kMineOpened, kMineExploded, kMineBoard,
    kBlockBoard, kBlockCellEmpty, kBlockCellShadow, kBlockSlot, kBlockGrid, kBlockPieceGrey, kBlockLiftShadow,
    kWoodBoard, kWoodBoardCell, kWoodBackground, kWood2048Shadow, kWood2048Plate, kWood2048Grid,
    kShootBoard, kShootColumn, kShootAim,
    kRiddleBoard, kRiddleTile, kRiddleTileCorrect, kRiddleLevelOpen, kRiddleLevelLocked,
    kRiddleTileShadow, kRiddleLock, kRiddleCountdown, kRiddleBackground, kRiddleRays,
};

}  // namespace art::sprite
