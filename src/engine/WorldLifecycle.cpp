// Creating nodes and the component lifecycle: awake, enable and disable.
#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

// A null parent means the root. The parent owns the node through its child list, where it is added
// last and so is drawn after its siblings.
Node* World::CreateNode(std::string name, Node* parent) {
  Node* p = parent ? parent : root_.get();
  auto n = std::make_unique<Node>(*this, std::move(name));
  n->parent_ = p;
  Node* raw = n.get();
  p->children_.push_back(std::move(n));
  MarkDirty();
  return raw;
}

// The build bracket holds back Awake until the whole prefab stands, so Awake can look up siblings
// and children.
Node* World::Instantiate(const Prefab& prefab, Node* parent) {
  BeginBuild();
  Node* n = CreateNode(prefab.name, parent);
  if (prefab.build) prefab.build(*n);
  EndBuild();
  return n;
}

// Nested builds count, and the outermost one wakes everything. The list is moved out first because
// an Awake may itself build nodes and add to it.
void World::EndBuild() {
  if (--building_ > 0) return;
  auto pending = std::move(pendingAwake_);
  pendingAwake_.clear();
  for (Component* c : pending) {
    if (c->destroyed_ || c->awoken_) continue;
    // Components on inactive nodes stay unawoken here; DeliverActivation wakes them when the node
    // is switched on.
    if (c->node_->activeInHierarchy()) Awaken(c);
  }
}

void World::OnAttach(Component* c) {
  components_.push_back(c);
  if (building_ > 0)
    pendingAwake_.push_back(c);
  else if (c->node_->activeInHierarchy())
    Awaken(c);
}

void World::Awaken(Component* c) {
  if (inert_) return;
  // Set before the call, so an activation triggered from inside Awake does not wake the component
  // twice.
  c->awoken_ = true;
  c->Awake();
  // Everything is checked again because Awake may destroy or disable the component, switch its
  // node off, or already have led to OnEnable.
  if (!c->destroyed_ && c->enabled_ && c->node_->activeInHierarchy() && !c->enabledCalled_) {
    c->enabledCalled_ = true;
    c->OnEnable();
  }
}

void World::DeliverActivation(Node* n, bool active) {
  // One node's components; false when the walk must stop (the node went, or a handler
  // flipped the state back).
  auto deliver = [&](Node* cur) {
    NodeRef ref(cur);
    if (!active) {
      routines_.StopHost(cur->id());
    }
    // Components may add components; index over a snapshot count.
    for (size_t i = 0; i < cur->components_.size(); ++i) {
      Component* c = cur->components_[i].get();
      if (c->destroyed_) continue;
      if (active) {
        if (!c->awoken_) {
          if (building_ > 0)
            pendingAwake_.push_back(c);
          else
            Awaken(c);
        } else if (c->enabled_ && !c->enabledCalled_) {
          c->enabledCalled_ = true;
          c->OnEnable();
        }
      } else if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
      }
      if (!ref) return false;
    }
    return cur->activeInHierarchy() == active;
  };
  // A leaf (a cell's icon switched off as its board is built) needs no walk.
  if (n->children_.empty()) {
    deliver(n);
    return;
  }
  // Only the part of the subtree whose own flags are on changes state.
  std::vector<Node*> stack{n};
  std::vector<Node*> order;
  while (!stack.empty()) {
    Node* cur = stack.back();
    stack.pop_back();
    if (cur != n && !cur->activeSelf_) continue;
    order.push_back(cur);
    for (auto it = cur->children_.rbegin(); it != cur->children_.rend(); ++it) stack.push_back(it->get());
  }
  for (Node* cur : order)
    if (!deliver(cur)) break;
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Before Awake or on an inactive node just the flag is stored; Awaken or DeliverActivation reads
  // it later.
  if (!awoken_ || !node_->activeInHierarchy()) return;
  if (on && !enabledCalled_) {
    enabledCalled_ = true;
    OnEnable();
  } else if (!on && enabledCalled_) {
    enabledCalled_ = false;
    OnDisable();
  }
  node_->world().MarkDirty();
}

RoutineId Component::StartCoroutine(Routine r) {
  if (!node_->activeInHierarchy() || node_->destroyPending()) {
    Log::Warning("Routine not started: node '" + node_->name + "' is inactive");
    // Zero is the result for a routine that was refused.
    return 0;
  }
  return world().routines().Start(node_->id(), std::move(r));
}

void Component::StopCoroutine(RoutineId id) { world().routines().Stop(id); }
void Component::StopAllCoroutines() { world().routines().StopHost(node_->id()); }

}  // namespace engine
