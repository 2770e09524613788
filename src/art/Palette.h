#pragma once
// One palette and type scale for the whole game, so every screen reads as one product.
#include "engine/Math.h"

namespace art::palette {

using engine::Color;
// Opaque unless an alpha is passed; being constexpr, it lets the tables below be built at compile
// time.
constexpr Color H(uint32_t rgb, float a = 1) { return Color::Hex(rgb, a); }

// The hub's sky, top to bottom (also the installed app's colours)
inline constexpr Color kHubSkyTop = H(0x5CC6E8), kHubSkyBottom = H(0x3068C8);

// Text
inline constexpr Color kInk = H(0x5A3B22);        // dark brown on cream
inline constexpr Color kInkSoft = H(0x8A6A4A);
inline constexpr Color kTextLight = H(0xFFFFFF);
inline constexpr Color kShadow = H(0x000000, 0.28f);

// Panels
inline constexpr Color kCreamTop = H(0xFFF9EC), kCreamBottom = H(0xFBEBCF), kCreamEdge = H(0xE2C38F);
inline constexpr Color kCreamInner = H(0xF3DEB8), kCreamInnerEdge = H(0xDDBF8E);
inline constexpr Color kNavyTop = H(0x3A4C6E), kNavyBottom = H(0x2A3852), kNavyEdge = H(0x1B2436);

// Buttons: face top, face bottom, lip
struct ButtonTone {
  // The first two are the ends of the face's vertical gradient; lip is the flat, darker colour
  // that shows below the face while the button is up.
  Color top, bottom, lip;
};
// Deep enough that a white caption reads at 4.5:1 on the middle of the face.
inline constexpr ButtonTone kGreen{H(0x37912F), H(0x1F6E1B), H(0x154F12)};
inline constexpr ButtonTone kBlue{H(0x3B86DB), H(0x1F5FB8), H(0x15438A)};
inline constexpr ButtonTone kOrange{H(0xC96410), H(0xA24A05), H(0x733403)};
inline constexpr ButtonTone kRed{H(0xE0483A), H(0xBA3026), H(0x85221B)};
// Light faces that take a dark caption (a chosen mode).
inline constexpr ButtonTone kGoldTone{H(0xFFE17A), H(0xF6C03C), H(0xC98E14)};
inline constexpr ButtonTone kGrey{H(0xE1E5EA), H(0xB7BEC8), H(0x808996)};

// Accents
inline constexpr Color kGold = H(0xFFCB2E), kGoldDark = H(0xE09A10), kGoldLight = H(0xFFF0A6);
inline constexpr Color kDiamond = H(0x4FD6FF), kDiamondDark = H(0x2496E0), kDiamondLight = H(0xC8F4FF);
inline constexpr Color kRedFlag = H(0xF0453A);
inline constexpr Color kSwitchOn = H(0x5DC63A), kSwitchOff = H(0xB9C0CA);

// Minesweeper
inline constexpr Color kCellTop = H(0x8FD0FF), kCellBottom = H(0x5FAEF0), kCellLip = H(0x3D84C8);
inline constexpr Color kOpenFace = H(0xEEF3F9), kOpenEdge = H(0xC9D6E4);
inline constexpr Color kExplode = H(0xFF5B4C);
// Nine entries let a mine count from 1 to 8 be the index directly, with entry 0 ahead of them.
inline constexpr Color kMineNumbers[9] = {H(0x000000), H(0x2F6FE0), H(0x2E9E44), H(0xE2392F), H(0x2A3FA8),
                                          H(0x9B2A1C), H(0x14979D), H(0x2B2B2B), H(0x7D7D7D)};

// Wood
inline constexpr Color kWoodTones[6] = {H(0xF0C987), H(0xE0A55E), H(0xC98148), H(0xD98C5F), H(0xB8753F), H(0xE7B871)};
inline constexpr Color kBoardWood = H(0x8C5A33), kBoardWoodDark = H(0x6B4225), kBoardSlot = H(0x5E3A20);

// Type scale, as fractions of a sprite's height
inline constexpr float kNumberLarge = 0.56f, kNumberMedium = 0.46f, kNumberSmall = 0.36f, kNumberTiny = 0.29f;

}  // namespace art::palette
