#pragma once
#include "engine/Node.h"

class Home;

namespace riddle_ui {

// Lays out the riddle's chooser, board screen (six boards, all hidden) and result panel under
// the hub's content node, and hands their parts to the hub. `cover` is the content's size.
void BuildNumberRiddleScreens(engine::Node* content, Home* home, engine::Vec2 cover);

// One board's node ("map" n "x" n "Obj", hidden) with its "n_n" board and tiles, under
// `parent`; `home` (may be null) receives it as its board of that size.
engine::Node* BuildBoard(engine::Node* parent, int n, Home* home);

}  // namespace riddle_ui
