// The scene registry, and loading a scene: every node not marked long-lived goes first.
#include <map>

#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

namespace {
// A local static is built on first use, so registering from another file's static initialiser does
// not depend on initialisation order. std::less<> allows lookup by string_view without making a
// string.
std::map<std::string, SceneBuilder, std::less<>>& SceneRegistry() {
  static std::map<std::string, SceneBuilder, std::less<>> r;
  return r;
}
}  // namespace

// Registering a name again replaces its builder.
void Scenes::Register(std::string name, SceneBuilder builder) { SceneRegistry()[std::move(name)] = std::move(builder); }

const SceneBuilder* Scenes::Find(std::string_view name) {
  auto& r = SceneRegistry();
  auto it = r.find(name);
  return it == r.end() ? nullptr : &it->second;
}

std::vector<std::string> Scenes::Names() {
  std::vector<std::string> out;
  for (auto& [k, _] : SceneRegistry()) out.push_back(k);
  return out;
}

// Records the request and changes no nodes; a later call before the load replaces it.
void World::LoadScene(std::string_view name) { pendingScene_ = std::string(name); }

AsyncLoadRef World::LoadSceneAsync(std::string_view name) {
  auto op = std::make_shared<AsyncLoad>();
  op->scene = std::string(name);
  // An unknown name still returns an operation, with progress 0, but it never becomes pending.
  if (!Scenes::Find(name)) {
    Log::Error("Scene '" + op->scene + "' is not registered");
    op->progress = 0;
    return op;
  }
  pendingAsync_ = op;
  return op;
}

void World::DoLoadScene(const std::string& name) {
  const SceneBuilder* b = Scenes::Find(name);
  // Checked before anything is destroyed, so an unknown name leaves the current scene standing.
  if (!b) {
    Log::Error("Scene '" + name + "' is not registered");
    return;
  }
  std::vector<Node*> old;
  for (auto& c : root_->children())
    if (!c->persistent_) old.push_back(c.get());
  // Destroying one node may take others in the list with it, so each is looked up again through
  // its ref before it is destroyed.
  std::vector<NodeRef> refs(old.begin(), old.end());
  for (auto& r : refs)
    if (Node* n = r.Get()) DestroyNow(n);
  scene_ = name;
  SceneBuilder builder = *b;  // the registry may change while building
  BeginBuild();
  builder(*this);
  EndBuild();
  MarkDirty();
  // Runs after EndBuild, when the components on the new scene's active nodes have had Awake,
  // unless an outer build is still open.
  if (onSceneLoaded) onSceneLoaded(name);
}

}  // namespace engine
