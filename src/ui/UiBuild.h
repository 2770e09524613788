#pragma once
// Small pieces every screen builder uses to lay out its nodes.
#include <string>
#include <string_view>

#include "engine/Node.h"

namespace ui {

// A child node at pos (from the parent's centre) with that size.
engine::Node* Box(engine::Node* parent, const char* name, engine::Vec2 pos, engine::Vec2 size);

// The "Localization" table's text for key, or `english` while the table lacks the key.
std::string TextOr(std::string_view key, std::string_view english);

}  // namespace ui
