#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Math.h"

namespace engine {

class World;
class Component;
class Node;

using NodeId = uint64_t;

// A weak reference to a node: resolves to null once the node is destroyed.
class NodeRef {
 public:
  NodeRef() = default;
  NodeRef(const Node* n);  // NOLINT: implicit on purpose, refs are taken everywhere
  Node* Get() const;
  Node* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  NodeId id() const { return id_; }
  bool operator==(const NodeRef& o) const { return id_ == o.id_; }

 private:
  NodeId id_ = 0;
  World* world_ = nullptr;
};

// A screen object: a rect transform in a tree, with components. Parents own their children;
// the order of children is the drawing order. y grows upward; a child's localPosition is
// measured from its parent's anchor point (by default the parent's centre) to its own pivot.
class Node {
 public:
  Node(World& world, std::string name);
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  std::string name;
  std::string tag;
  // Among the world's top-level nodes only: higher draws later (above).
  int sortingOrder = 0;

  Vec3 localPosition{};
  Vec2 size{100, 100};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchor{0.5f, 0.5f};
  Vec3 localScale{1, 1, 1};
  float rotation = 0;  // degrees about z, counter-clockwise

  World& world() const { return *world_; }
  NodeId id() const { return id_; }
  NodeRef ref() const { return NodeRef(this); }

  // Tree
  Node* parent() const { return parent_; }
  const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Node* GetChild(int i) const { return children_.at(static_cast<size_t>(i)).get(); }
  Node* CreateChild(std::string childName);
  // Moves this node under newParent (null: to the top level). With worldPositionStays the
  // world position is kept, else the local values are.
  void SetParent(Node* newParent, bool worldPositionStays = false);
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  bool IsChildOf(const Node* ancestor) const;
  // Direct descendant by relative path "a/b/c".
  Node* Find(std::string_view path) const;
  // Any descendant (depth first, tree order) by name; includes inactive ones.
  Node* FindDeep(std::string_view childName) const;
  std::string FullPath() const;

  // Activity
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool on);

  // Transform
  Affine LocalMatrix() const;
  Affine LocalToWorld() const;
  Vec2 WorldPosition() const { return LocalToWorld().Apply({0, 0}); }
  void SetWorldPosition(Vec2 p);
  Vec2 WorldToLocal(Vec2 worldPoint) const;
  Vec2 LocalToWorldPoint(Vec2 localPoint) const { return LocalToWorld().Apply(localPoint); }
  // The own rect in local coordinates: (left, bottom) and (right, top).
  Vec2 RectMin() const { return {-pivot.x * size.x, -pivot.y * size.y}; }
  Vec2 RectMax() const { return {(1 - pivot.x) * size.x, (1 - pivot.y) * size.y}; }
  bool ContainsWorldPoint(Vec2 worldPoint) const;

  // Components
  template <class T, class... A>
  T* AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : children_) {
      if (!includeInactive && !ch->activeSelf()) continue;
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Node* n = this; n; n = n->parent_)
      if (auto* t = n->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Queued to the end of the frame (or after delay seconds of game time). Ends the node's
  // routines and tweens with it.
  void Destroy(float delay = 0);
  bool destroyPending() const { return destroyPending_; }
  // Kept across scene loads (only top-level nodes; a child is moved to the top first).
  void DontDestroyOnLoad();
  bool persistent() const { return persistent_; }

 private:
  friend class World;
  friend class Component;
  void Attach(std::unique_ptr<Component> c);
  void PropagateActive(bool wasActive);

  World* world_;
  NodeId id_;
  Node* parent_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool destroyPending_ = false;
  bool persistent_ = false;
};

}  // namespace engine
