/*
 * Creates sized child nodes and looks up screen texts, asking the table HasKey before Get so that
 * a missing key falls back to the English text.
 */
#include "ui/UiBuild.h"

#include "engine/Localization.h"

namespace ui {

engine::Node* Box(engine::Node* parent, const char* name, engine::Vec2 pos, engine::Vec2 size) {
  engine::Node* n = parent->CreateChild(name);
  n->localPosition = {pos.x, pos.y, 0};
  n->size = size;
  return n;
}

std::string TextOr(std::string_view key, std::string_view english) {
  auto& table = engine::Localization::Table("Localization");
  return table.HasKey(key) ? table.Get(key) : std::string(english);
}

}  // namespace ui
