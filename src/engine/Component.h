#pragma once
#include "engine/Node.h"
#include "engine/Routine.h"

namespace engine {

// Behaviour bound to a node. Lifecycle: Awake (once, when first active, in creation order),
// OnEnable / OnDisable (as it becomes active or inactive), Start (once, before its first
// Update), Update (each frame while active), OnDestroy (when its node is destroyed).
class Component {
 public:
  // Lets the frame's drawing and hit-testing walk tell the presentation parts apart without a
  // cast per component.
  enum class Role : uint8_t { Other, Image, Label, CanvasGroup, RectMask };

  Component() = default;
  explicit Component(Role role) : role_(role) {}
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Node* node() const { return node_; }
  Role role() const { return role_; }
  World& world() const { return node_->world(); }
  bool isActiveAndEnabled() const { return enabled_ && node_->activeInHierarchy(); }
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);

  // Starts a routine hosted by this component's node; it ends when the node is destroyed or
  // becomes inactive. Returns 0 (and runs nothing) when the node is inactive.
  RoutineId StartCoroutine(Routine r);
  void StopCoroutine(RoutineId id);
  void StopAllCoroutines();

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDestroy() {}

 private:
  friend class Node;
  friend class World;
  Node* node_ = nullptr;
  Role role_ = Role::Other;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
  bool destroyed_ = false;
};

}  // namespace engine
