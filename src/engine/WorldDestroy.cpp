// Destruction: queued during the frame, flushed at its end.
#include <algorithm>

#include "engine/World.h"

namespace engine {

// The delay runs on game time, so the time scale stretches it and a scale of 0 holds it.
void World::QueueDestroy(Node* n, float delay) {
  if (!n || n == root_.get()) return;
  if (delay <= 0) n->destroyPending_ = true;
  destroyQueue_.push_back({NodeRef(n), time_.time + std::max(0.f, delay)});
}

void World::FlushDestroy() {
  // Handlers may queue more; a bounded number of rounds keeps a runaway from hanging a frame.
  for (int round = 0; round < 8 && !destroyQueue_.empty(); ++round) {
    std::vector<std::pair<NodeRef, double>> keep, due;
    for (auto& e : destroyQueue_) (e.second <= time_.time + 1e-9 ? due : keep).push_back(e);
    // Replaced before anything is destroyed, so requests made by handlers land in the new queue
    // and get the next round.
    destroyQueue_ = std::move(keep);
    if (due.empty()) break;
    // The reference is empty if the node already went, say with its parent.
    for (auto& [ref, _] : due)
      if (Node* n = ref.Get()) DestroyNow(n);
  }
}

// Lists the subtree first, parents before children, then notifies it, and frees it last.
void World::DestroyNow(Node* n) {
  std::vector<Node*> all;
  std::vector<Node*> stack{n};
  while (!stack.empty()) {
    Node* cur = stack.back();
    stack.pop_back();
    all.push_back(cur);
    for (auto& c : cur->children_) stack.push_back(c.get());
  }
  NodeRef ref(n);
  for (Node* cur : all) {
    cur->destroyPending_ = true;
    routines_.StopHost(cur->id());
    // Without completion, so no OnComplete runs for a dying node.
    tweens_.KillTarget(cur->id(), false);
    for (auto& c : cur->components_) {
      if (c->destroyed_) continue;
      if (c->enabledCalled_) {
        // Cleared first, so a nested call cannot run OnDisable twice.
        c->enabledCalled_ = false;
        c->OnDisable();
      }
      if (c->awoken_) c->OnDestroy();
      c->destroyed_ = true;
    }
  }
  if (!ref) return;  // a handler destroyed it already
  // Must come before the erase below, as the test reads each component.
  std::erase_if(components_, [](Component* c) { return c->destroyed_; });
  std::erase_if(pendingAwake_, [](Component* c) { return c->destroyed_; });
  Node* p = n->parent_;
  auto& sibs = p->children_;
  auto it = std::find_if(sibs.begin(), sibs.end(), [n](auto& u) { return u.get() == n; });
  if (it != sibs.end()) sibs.erase(it);
  MarkDirty();
}

}  // namespace engine
