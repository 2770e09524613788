#pragma once
// The skin's sprite painters, found by name. Each family of sprites (chrome, icons, boards,
// scenery, and one per game) lists its painters in a table in its own file; the skin joins
// the tables once into one map (Skin.cpp, SkinTables()). A new game adds a file with its
// table and one line there.
#include <span>
#include <string_view>

#include "art/SkinParts.h"

namespace art::skin {

// Paints the sprite `name` into r; fill is the image's horizontal fill (bars).
using Painter = void (*)(const Pen& p, std::string_view name, const Rect& r, float fill);
// Paints a sprite of a numbered family ("mine/num/3"); false for a name it does not know.
using FamilyPainter = bool (*)(const Pen& p, std::string_view name, const Rect& r, float fill);

struct NamedPainter {
  std::string_view name;
  Painter paint;
  bool pressable = false;  // also paints name + "/pressed"
};

struct PrefixPainter {
  std::string_view prefix;
  FamilyPainter paint;
};

struct PainterTable {
  std::span<const NamedPainter> named;
  std::span<const PrefixPainter> families{};
};

const PainterTable& ChromePainters();
const PainterTable& IconPainters();
const PainterTable& BoardPainters();
const PainterTable& SceneryPainters();
const PainterTable& BlockPuzzlePainters();
const PainterTable& NumberRiddlePainters();

// Paints through the joined tables: an exact name first, then a pressable base, then the
// families whose prefix matches. False when no painter knows the name.
bool PaintSprite(const Pen& p, std::string_view name, const Rect& r, float fill = 1);
// Names given by more than one table (each is a mistake: one of them would never be used).
std::span<const std::string_view> DuplicatePainterNames();

}  // namespace art::skin
