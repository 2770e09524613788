#include "app/TreeDump.h"

#include <ostream>

#include "engine/Presentation.h"

namespace app {
namespace {
void Dump(const engine::Node& n, int depth, std::ostream& out) {
  out << std::string(static_cast<size_t>(depth) * 2, ' ') << n.name << (n.activeInHierarchy() ? " [active]" : " [inactive]");
  if (auto* l = n.GetComponent<engine::Label>()) out << " \"" << l->text << "\"";
  out << "\n";
  for (auto& c : n.children()) Dump(*c, depth + 1, out);
}
}  // namespace

void DumpTree(const engine::World& world, const engine::Node* from, std::ostream& out) {
  if (from) {
    Dump(*from, 0, out);
    return;
  }
  for (auto& top : const_cast<engine::World&>(world).root().children()) Dump(*top, 0, out);
}
}  // namespace app
