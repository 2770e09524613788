#pragma once
#include <iosfwd>

#include "engine/World.h"

namespace app {
// One node a line, indented by depth: name, [active]/[inactive], and "text" of its label.
void DumpTree(const engine::World& world, const engine::Node* from, std::ostream& out);
}  // namespace app
