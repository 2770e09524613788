/*
 * Finds the painter for a sprite name and runs it. The first lookup joins the tables from kTables
 * into one static Joined, which later lookups only read. Painters may call PaintSprite again for
 * nested sprites, but a table function must not, as it runs while Joined is still being built.
 */
#include "art/SkinPainters.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace art::skin {
namespace {

// Every family's table. A game's sprites: its own file with a table, and one line here.
constexpr const PainterTable& (*kTables[])() = {ChromePainters, IconPainters, BoardPainters, SceneryPainters,
                                                        BlockPuzzlePainters, NumberRiddlePainters};

struct Joined {
  struct Entry {
    Painter paint;
    bool pressable;
  };
  // Keys are views, so the tables' name strings must outlive the map.
  std::unordered_map<std::string_view, Entry> named;
  std::vector<PrefixPainter> families;
  std::vector<std::string_view> duplicates;

  Joined() {
    for (auto table : kTables) {
      const PainterTable& t = table();
      for (const NamedPainter& n : t.named)
        if (!named.emplace(n.name, Entry{n.paint, n.pressable}).second) duplicates.push_back(n.name);
      families.insert(families.end(), t.families.begin(), t.families.end());
    }
  }
};

const Joined& Painters() {
  static const Joined joined;
  return joined;
}

constexpr std::string_view kPressed = "/pressed";

}  // namespace

bool PaintSprite(const Pen& p, std::string_view name, const Rect& r, float fill) {
  const Joined& j = Painters();
  if (auto it = j.named.find(name); it != j.named.end()) {
    it->second.paint(p, name, r, fill);
    return true;
  }
  if (name.ends_with(kPressed)) {
    auto it = j.named.find(name.substr(0, name.size() - kPressed.size()));
    if (it != j.named.end() && it->second.pressable) {
      // The painter gets the full name, suffix included, and can tell the pressed state from it.
      it->second.paint(p, name, r, fill);
      return true;
    }
  }
  for (const PrefixPainter& f : j.families)
    if (name.starts_with(f.prefix) && f.paint(p, name, r, fill)) return true;
  return false;
}

std::span<const std::string_view> DuplicatePainterNames() { return Painters().duplicates; }

}  // namespace art::skin
