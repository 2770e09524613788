/*
 * Keeps one list of back keys, which they join when enabled and leave when disabled or destroyed.
 * A press picks a single winner from it by layer and then by stamp, and runs the winner's action
 * or else its button's click.
 */
#include "engine/BackKey.h"

#include <algorithm>
#include <vector>

#include "engine/Presentation.h"
#include "engine/World.h"

namespace engine {
namespace {
std::vector<BackKey*>& Active() {
  static std::vector<BackKey*> keys;
  return keys;
}
uint64_t& Stamp() {
  static uint64_t s = 0;
  return s;
}
}  // namespace

void BackKey::OnEnable() {
  // Each enabling draws a fresh, higher stamp, so a key switched off and on again moves ahead of
  // its equals.
  stamp_ = ++Stamp();
  auto& keys = Active();
  if (std::find(keys.begin(), keys.end(), this) == keys.end()) keys.push_back(this);
}

void BackKey::OnDisable() { std::erase(Active(), this); }
void BackKey::OnDestroy() { std::erase(Active(), this); }

BackKey* BackKey::On(Node* node, Button* button, int layer) {
  if (!node) return nullptr;
  auto* k = node->AddComponent<BackKey>();
  k->button = button;
  k->layer = layer;
  return k;
}

BackKey* BackKey::Topmost(const World& world) {
  BackKey* best = nullptr;
  for (BackKey* k : Active()) {
    // Keys of every world share the list, so those of other worlds are passed over.
    if (&k->world() != &world || !k->isActiveAndEnabled()) continue;
    if (!best || k->layer > best->layer || (k->layer == best->layer && k->stamp_ > best->stamp_)) best = k;
  }
  return best;
}

bool BackKey::Deliver(World& world) {
  BackKey* k = Topmost(world);
  if (!k) return false;
  if (k->action) {
    auto act = k->action;  // the action may destroy its own node
    act();
  } else if (k->button && k->button->isActiveAndEnabled() && k->button->IsInteractable()) {
    k->button->onClick.Invoke();
  }
  return true;
}

}  // namespace engine
