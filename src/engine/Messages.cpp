/*
 * Keeps a static list of named handlers and calls those registered under the name being sent.
 */
#include "engine/Messages.h"

#include <vector>

namespace engine {
namespace {
struct Entry {
  int token;
  std::string name;
  Messages::Handler fn;
};
std::vector<Entry>& Registry() {
  static std::vector<Entry> r;
  return r;
}
int nextToken = 1;
}  // namespace

int Messages::Register(std::string_view name, Handler handler) {
  Registry().push_back({nextToken, std::string(name), std::move(handler)});
  return nextToken++;
}

void Messages::Unregister(int token) {
  std::erase_if(Registry(), [token](const Entry& e) { return e.token == token; });
}

int Messages::Send(std::string_view name) {
  // Handlers are copied out first, so they may register or unregister while being called; one
  // unregistered during this Send still runs.
  std::vector<Handler> targets;
  for (auto& e : Registry())
    if (e.name == name) targets.push_back(e.fn);
  for (auto& fn : targets) fn();
  return static_cast<int>(targets.size());
}

// nextToken keeps counting, so a token from before the reset cannot remove a later handler.
void Messages::Reset() { Registry().clear(); }

}  // namespace engine
