#pragma once
#include "engine/Node.h"

class NumberRiddle;

namespace riddle_ui {

// Lays out the riddle's chooser, board screen (six boards, all hidden) and result panel under
// the hub's content node, and hands their parts to the hub. `cover` is the content's size.
void BuildNumberRiddleScreens(engine::Node* content, NumberRiddle* game, engine::Vec2 cover);

// Lays those screens out again for the content's present size `cover`, upright or held
// sideways, keeping clear of the notch and of the banner strip (`banner` high, content units).
void LayOutNumberRiddleScreens(engine::Node* content, engine::Vec2 cover, float banner, bool landscape);

}  // namespace riddle_ui
