#pragma once
#include "engine/Node.h"

class Home;

namespace hub {

// Lays out the riddle's chooser, board screen (six boards, all hidden) and result panel under
// the hub's content node, and hands their parts to the hub. `cover` is the content's size.
void BuildNumberRiddleScreens(engine::Node* content, Home* home, engine::Vec2 cover);

}  // namespace hub
