#pragma once
#include "engine/Node.h"

class NumberRiddle;

namespace riddle_ui {

// The boards are drawn from their own frame (about 610 units across, the geometry table's)
// at this scale, centred this far above the middle of the board screen.
inline constexpr float kBoardFrame = 610;
inline constexpr float kBoardScale = 1.5f;
inline constexpr float kBoardY = 10;

// One board's node ("map" n "x" n "Obj", hidden) under `parent`: its level and step labels
// and the "n_n" board with its tiles "1" .. n²-1. `host` (may be null) receives it as its
// board of that size. Null for a size outside 3..8.
engine::Node* BuildBoard(engine::Node* parent, int n, NumberRiddle* host);

// Places a built board's frame with its middle at `centre` and `scale` (a frame unit in the
// map's units), and its level and step labels at their two places, `labelWidth` wide.
void PlaceBoard(engine::Node* map, engine::Vec2 centre, float scale, engine::Vec2 levelAt, engine::Vec2 stepsAt,
                float labelWidth);

}  // namespace riddle_ui
