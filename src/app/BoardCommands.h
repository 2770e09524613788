#pragma once
// The driver's game commands: the open board as text, and a block-puzzle piece dragged onto
// the board through the same pointer path a finger takes.
#include <functional>
#include <optional>
#include <string>

#include "engine/Input.h"
#include "engine/World.h"

namespace app {

// The board of the game on screen in the driver's text form (ending with "end"); nullopt
// with the reason in `why` when no game board is open.
std::optional<std::string> DumpBoard(engine::World& w, std::string& why);

// How the command acts: one raw pointer event, and frames run.
struct PointerPath {
  std::function<void(engine::RawPointer::Kind, engine::Vec2 screen)> send;
  std::function<void(int frames)> run;
};

// Presses on the tray piece of `slot` (1..3), lets it lift, drags it so that its first cell in
// reading order is over board cell (row, column) and releases there. Empty on success, else
// what went wrong (a piece that does not fit has flown back to its slot by then).
std::string PlaceBlock(engine::World& w, long long slot, long long row, long long column, const PointerPath& io);

}  // namespace app
