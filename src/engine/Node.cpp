/*
 * Implements the tree of screen objects: ownership, activity and placement in the world. Parents
 * own their children through unique_ptr while parent_ is a plain back pointer, so a move has to
 * update both. World positions and activity are worked out by walking up the parents on each call,
 * so the old state must be read before a change is made. The World is told of changes through
 * MarkDirty, and it handles activation calls and queued destruction.
 */
#include "engine/Node.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

// Keeps the id rather than the node's address, so Get looks the node up afresh each time. The
// World is held by plain pointer and must outlive any use of the reference.
NodeRef::NodeRef(const Node* n) {
  if (n) {
    id_ = n->id();
    world_ = &n->world();
  }
}

Node* NodeRef::Get() const { return world_ && id_ ? world_->FindById(id_) : nullptr; }

Node::Node(World& world, std::string name_) : name(std::move(name_)), world_(&world) {
  id_ = world.Register(this);
}

Node::~Node() {
  // Children go first so that nothing below refers to a dead parent.
  children_.clear();
  components_.clear();
  // Last, so the id stays registered while the children and components are being destroyed.
  world_->Unregister(id_);
}

Node* Node::CreateChild(std::string childName) { return world_->CreateNode(std::move(childName), this); }

bool Node::activeInHierarchy() const {
  for (const Node* n = this; n; n = n->parent_)
    if (!n->activeSelf_) return false;
  return true;
}

void Node::SetActive(bool on) {
  if (activeSelf_ == on) return;
  bool was = activeInHierarchy();
  activeSelf_ = on;
  PropagateActive(was);
}

// `wasActive` is the state from before the change. Switching a node on under an inactive parent
// gives false both times, so nothing is delivered.
void Node::PropagateActive(bool wasActive) {
  bool now = activeInHierarchy();
  world_->MarkDirty();
  if (now != wasActive) world_->DeliverActivation(this, now);
}

bool Node::IsChildOf(const Node* ancestor) const {
  for (const Node* n = parent_; n; n = n->parent_)
    if (n == ancestor) return true;
  return false;
}

void Node::SetParent(Node* newParent, bool worldPositionStays) {
  Node* target = newParent ? newParent : &world_->root();
  if (target == this || target->IsChildOf(this)) {
    Log::Error("SetParent refused: a node cannot move under itself");
    return;
  }
  if (target == parent_) return;
  // Position and activity both depend on parent_, so they are read before it changes.
  Vec2 worldPos = WorldPosition();
  bool wasActive = activeInHierarchy();
  std::unique_ptr<Node> self;
  if (parent_) {
    auto& sibs = parent_->children_;
    auto it = std::find_if(sibs.begin(), sibs.end(), [this](auto& p) { return p.get() == this; });
    // Ownership moves to `self` before the erase; erasing the owning element directly would
    // destroy this node.
    self = std::move(*it);
    sibs.erase(it);
  }
  parent_ = target;
  target->children_.push_back(std::move(self));
  // Needs the new parent_ in place. Rotation and scale keep their local values, so the node may
  // still look different under the new parent.
  if (worldPositionStays) SetWorldPosition(worldPos);
  PropagateActive(wasActive);
  world_->MarkDirty();
}

int Node::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& sibs = parent_->children_;
  for (size_t i = 0; i < sibs.size(); ++i)
    if (sibs[i].get() == this) return static_cast<int>(i);
  return 0;
}

// `index` is the final position: with A, B, C, moving A to 2 leaves B, C after the erase and gives
// B, C, A. Values out of range are clamped.
void Node::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& sibs = parent_->children_;
  int cur = GetSiblingIndex();
  index = std::clamp(index, 0, static_cast<int>(sibs.size()) - 1);
  if (cur == index) return;
  auto self = std::move(sibs[static_cast<size_t>(cur)]);
  sibs.erase(sibs.begin() + cur);
  sibs.insert(sibs.begin() + index, std::move(self));
  world_->MarkDirty();
}

void Node::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()) - 1);
}
void Node::SetAsFirstSibling() { SetSiblingIndex(0); }

// Follows the first child that matches each part and does not go back to try a later one of the
// same name. An empty path gives this node.
Node* Node::Find(std::string_view path) const {
  const Node* cur = this;
  while (!path.empty() && cur) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Node* next = nullptr;
    for (auto& c : cur->children_)
      if (c->name == part) {
        next = c.get();
        break;
      }
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Node*>(cur);
}

Node* Node::FindDeep(std::string_view childName) const {
  for (auto& c : children_) {
    if (c->name == childName) return c.get();
    if (Node* n = c->FindDeep(childName)) return n;
  }
  return nullptr;
}

std::string Node::FullPath() const {
  // Stops below the root, whose name is left out: a Button in a top-level Panel gives
  // "Panel/Button".
  if (!parent_ || !parent_->parent_) return name;
  return parent_->FullPath() + "/" + name;
}

Affine Node::LocalMatrix() const {
  // With a parent 200 wide, parent pivot 0.5 and anchor x = 1, the origin is (1 - 0.5) * 200 =
  // 100; a localPosition.x of -10 then puts this node's pivot at 90.
  Vec2 origin{0, 0};
  if (parent_) {
    // From the parent's pivot to its anchor point.
    origin = {(anchor.x - parent_->pivot.x) * parent_->size.x, (anchor.y - parent_->pivot.y) * parent_->size.y};
  }
  return Affine::TRS(origin + localPosition.xy(), rotation, {localScale.x, localScale.y});
}

Affine Node::LocalToWorld() const {
  Affine m = LocalMatrix();
  // Ancestors multiply on the left, because the node's own matrix must apply first and the root's
  // last.
  for (const Node* n = parent_; n; n = n->parent_) m = n->LocalMatrix() * m;
  return m;
}

void Node::SetWorldPosition(Vec2 p) {
  Affine parentM = parent_ ? parent_->LocalToWorld() : Affine{};
  // Undoes LocalMatrix: into the parent's space, then minus the anchor origin. The origin formula
  // must stay the same in both methods, or a set position would not read back.
  Vec2 inParent = parentM.Inverse().Apply(p);
  Vec2 origin{0, 0};
  if (parent_)
    origin = {(anchor.x - parent_->pivot.x) * parent_->size.x, (anchor.y - parent_->pivot.y) * parent_->size.y};
  localPosition.x = inParent.x - origin.x;
  localPosition.y = inParent.y - origin.y;
  world_->MarkDirty();
}

Vec2 Node::WorldToLocal(Vec2 worldPoint) const { return LocalToWorld().Inverse().Apply(worldPoint); }

bool Node::ContainsWorldPoint(Vec2 worldPoint) const {
  // Compared in local space, so the node's rotation and scale are taken into account; points on
  // the edge count as inside.
  Vec2 p = WorldToLocal(worldPoint);
  Vec2 lo = RectMin(), hi = RectMax();
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
}

void Node::Attach(std::unique_ptr<Component> c) {
  c->node_ = this;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  // Called last, when the component knows its node and GetComponent can already find it.
  world_->OnAttach(raw);
}

void Node::Destroy(float delay) { world_->QueueDestroy(this, delay); }

void Node::DontDestroyOnLoad() {
  // World position is kept, so the node does not jump when it leaves its parent.
  if (parent_ && parent_ != &world_->root()) SetParent(nullptr, true);
  persistent_ = true;
}

}  // namespace engine
