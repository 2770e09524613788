#include "engine/World.h"

#include <algorithm>
#include <set>

#include "engine/Log.h"
#include "engine/Presentation.h"

namespace engine {

namespace {
World* gCurrent = nullptr;

std::map<std::string, SceneBuilder, std::less<>>& SceneRegistry() {
  static std::map<std::string, SceneBuilder, std::less<>> r;
  return r;
}

std::vector<Node*> SortedTopLevel(const Node& root) {
  std::vector<Node*> top;
  for (auto& c : root.children()) top.push_back(c.get());
  std::stable_sort(top.begin(), top.end(), [](Node* a, Node* b) { return a->sortingOrder < b->sortingOrder; });
  return top;
}

struct VisitCtx {
  Affine m;  // the node's own local-to-world, filled in by the walk
  float alpha = 1;
  bool blocks = true;
  int clip = -1;
};

bool InClip(const std::vector<ClipRect>& clips, int clip, Vec2 p) {
  if (clip < 0) return true;
  const auto& c = clips[static_cast<size_t>(clip)];
  return p.x >= c.min.x && p.x <= c.max.x && p.y >= c.min.y && p.y <= c.max.y;
}

ClipRect WorldBox(const Node& n, const Affine& m, const ClipRect* outer) {
  Vec2 lo = n.RectMin(), hi = n.RectMax();
  Vec2 pts[4] = {m.Apply(lo), m.Apply({hi.x, lo.y}), m.Apply(hi), m.Apply({lo.x, hi.y})};
  ClipRect r{pts[0], pts[0]};
  for (auto& p : pts) {
    r.min = {std::min(r.min.x, p.x), std::min(r.min.y, p.y)};
    r.max = {std::max(r.max.x, p.x), std::max(r.max.y, p.y)};
  }
  if (outer) {
    r.min = {std::max(r.min.x, outer->min.x), std::max(r.min.y, outer->min.y)};
    r.max = {std::min(r.max.x, outer->max.x), std::min(r.max.y, outer->max.y)};
  }
  return r;
}

// Walks active nodes in drawing order with the group state that applies to each.
template <class F>
void VisitDrawOrder(const Node& n, VisitCtx ctx, std::vector<ClipRect>& clips, F&& fn) {
  if (!n.activeSelf()) return;
  ctx.m = ctx.m * n.LocalMatrix();
  for (auto& c : n.components()) {
    if (!c->enabled()) continue;
    if (c->role() == Component::Role::CanvasGroup) {
      auto* g = static_cast<const CanvasGroup*>(c.get());
      ctx.alpha *= g->alpha;
      ctx.blocks = ctx.blocks && g->blocksRaycasts;
    } else if (c->role() == Component::Role::RectMask) {
      const ClipRect* outer = ctx.clip >= 0 ? &clips[static_cast<size_t>(ctx.clip)] : nullptr;
      clips.push_back(WorldBox(n, ctx.m, outer));
      ctx.clip = static_cast<int>(clips.size()) - 1;
    }
  }
  fn(n, ctx);
  for (auto& ch : n.children()) VisitDrawOrder(*ch, ctx, clips, fn);
}
}  // namespace

// ---------------------------------------------------------------- scenes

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

// ---------------------------------------------------------------- world

World::World() : routines_(*this) {
  previousCurrent_ = gCurrent;
  gCurrent = this;
  clockStart_ = DateTime::SystemNow();
  root_ = std::make_unique<Node>(*this, "");
  root_->pivot = {0, 0};
  SetScreenSize(1080, 1920);
}

World::~World() {
  // Tell every component it is going away while the tree is still whole.
  for (auto& top : root_->children()) {
    (void)top;
  }
  std::vector<Node*> tops;
  for (auto& c : root_->children()) tops.push_back(c.get());
  for (Node* n : tops) DestroyNow(n);
  root_.reset();
  if (gCurrent == this) gCurrent = previousCurrent_;
}

World* World::Current() { return gCurrent; }

DateTime World::Now() const {
  if (systemClock_) return DateTime::SystemNow();
  return clockStart_.AddSeconds(static_cast<int64_t>(time_.realtime));
}

bool World::HasPendingWork() const {
  return !posted_.empty() || !destroyQueue_.empty() || !pendingScene_.empty() ||
         (pendingAsync_ && pendingAsync_->allowSceneActivation) || !rawInput_.empty() ||
         (platform.http && platform.http->InFlight() > 0);  // answers are handed over in frames
}

void World::SetScreenSize(int w, int h) {
  w = std::max(w, 1);
  h = std::max(h, 1);
  screen_ = {static_cast<float>(w), static_cast<float>(h)};
  Vec2 ref = w > h ? Vec2{1920, 1080} : Vec2{1080, 1920};
  scale_ = std::min(screen_.x / ref.x, screen_.y / ref.y);
  canvas_ = screen_ / scale_;
  root_->size = canvas_;
  MarkDirty();
}

NodeId World::Register(Node* n) {
  NodeId id = nextId_++;
  nodes_[id] = n;
  return id;
}

void World::Unregister(NodeId id) { nodes_.erase(id); }

Node* World::FindById(NodeId id) const {
  auto it = nodes_.find(id);
  return it == nodes_.end() ? nullptr : it->second;
}

Node* World::CreateNode(std::string name, Node* parent) {
  Node* p = parent ? parent : root_.get();
  auto n = std::make_unique<Node>(*this, std::move(name));
  n->parent_ = p;
  Node* raw = n.get();
  p->children_.push_back(std::move(n));
  MarkDirty();
  return raw;
}

Node* World::Instantiate(const Prefab& prefab, Node* parent) {
  BeginBuild();
  Node* n = CreateNode(prefab.name, parent);
  if (prefab.build) prefab.build(*n);
  EndBuild();
  return n;
}

void World::EndBuild() {
  if (--building_ > 0) return;
  auto pending = std::move(pendingAwake_);
  pendingAwake_.clear();
  for (Component* c : pending) {
    if (c->destroyed_ || c->awoken_) continue;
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
  c->awoken_ = true;
  c->Awake();
  if (!c->destroyed_ && c->enabled_ && c->node_->activeInHierarchy() && !c->enabledCalled_) {
    c->enabledCalled_ = true;
    c->OnEnable();
  }
}

void World::DeliverActivation(Node* n, bool active) {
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
  for (Node* cur : order) {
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
      if (!ref) return;
    }
    // A handler may have flipped the state back; stop walking a subtree that no longer matches.
    if (cur->activeInHierarchy() != active) break;
  }
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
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
    return 0;
  }
  return world().routines().Start(node_->id(), std::move(r));
}

void Component::StopCoroutine(RoutineId id) { world().routines().Stop(id); }
void Component::StopAllCoroutines() { world().routines().StopHost(node_->id()); }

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
    destroyQueue_ = std::move(keep);
    if (due.empty()) break;
    for (auto& [ref, _] : due)
      if (Node* n = ref.Get()) DestroyNow(n);
  }
}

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
    tweens_.KillTarget(cur->id(), false);
    for (auto& c : cur->components_) {
      if (c->destroyed_) continue;
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
      }
      if (c->awoken_) c->OnDestroy();
      c->destroyed_ = true;
    }
  }
  if (!ref) return;  // a handler destroyed it already
  std::erase_if(components_, [](Component* c) { return c->destroyed_; });
  std::erase_if(pendingAwake_, [](Component* c) { return c->destroyed_; });
  Node* p = n->parent_;
  auto& sibs = p->children_;
  auto it = std::find_if(sibs.begin(), sibs.end(), [n](auto& u) { return u.get() == n; });
  if (it != sibs.end()) sibs.erase(it);
  MarkDirty();
}

// ---------------------------------------------------------------- paths

Node* World::FindPath(std::string_view path, bool activeOnly) const {
  std::vector<std::string_view> parts;
  while (!path.empty()) {
    size_t s = path.find('/');
    parts.push_back(path.substr(0, s));
    path = s == std::string_view::npos ? std::string_view{} : path.substr(s + 1);
  }
  if (parts.empty()) return nullptr;
  auto matches = [&](const Node* n) {
    const Node* cur = n;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
      if (!cur || cur == root_.get() || cur->name != *it) return false;
      cur = cur->parent_;
    }
    return true;
  };
  Node* firstAny = nullptr;
  std::vector<Node*> stack;
  auto tops = SortedTopLevel(*root_);
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) stack.push_back(*it);
  while (!stack.empty()) {
    Node* cur = stack.back();
    stack.pop_back();
    if (!cur->destroyPending_ && matches(cur)) {
      if (cur->activeInHierarchy()) return cur;
      if (!firstAny) firstAny = cur;
    }
    for (auto it = cur->children_.rbegin(); it != cur->children_.rend(); ++it) stack.push_back(it->get());
  }
  return activeOnly ? nullptr : firstAny;
}

std::vector<Node*> World::NodesInDrawOrder() const {
  std::vector<Node*> out;
  std::vector<ClipRect> clips;
  for (Node* top : SortedTopLevel(*root_))
    VisitDrawOrder(*top, {}, clips, [&](const Node& n, const VisitCtx&) { out.push_back(const_cast<Node*>(&n)); });
  return out;
}

// ---------------------------------------------------------------- drawing and hits

DrawList World::CollectDrawList() const {
  DrawList list;
  list.canvasSize = canvas_;
  for (Node* top : SortedTopLevel(*root_)) {
    VisitDrawOrder(*top, {}, list.clips, [&](const Node& n, const VisitCtx& ctx) {
      for (auto& c : n.components()) {
        if (!c->enabled()) continue;
        if (c->role() == Component::Role::Image) {
          auto* img = static_cast<const Image*>(c.get());
          float a = img->color.a * ctx.alpha;
          if (a <= 0.001f) continue;
          DrawItem it;
          it.kind = DrawItem::Kind::Sprite;
          it.node = &n;
          it.image = img;
          it.toWorld = ctx.m;
          it.rectMin = n.RectMin();
          it.rectMax = n.RectMax();
          it.color = img->color;
          it.color.a = a;
          it.clip = ctx.clip;
          list.items.push_back(it);
        } else if (c->role() == Component::Role::Label) {
          auto* lab = static_cast<const Label*>(c.get());
          float a = lab->color.a * ctx.alpha;
          if (a <= 0.001f || lab->text.empty()) continue;
          DrawItem it;
          it.kind = DrawItem::Kind::Text;
          it.node = &n;
          it.label = lab;
          it.toWorld = ctx.m;
          it.rectMin = n.RectMin();
          it.rectMax = n.RectMax();
          it.color = lab->color;
          it.color.a = a;
          it.clip = ctx.clip;
          list.items.push_back(it);
        }
      }
    });
  }
  return list;
}

std::vector<Node*> World::RaycastAll(Vec2 screenPoint) const {
  Vec2 p = ScreenToWorld(screenPoint);
  std::vector<Node*> hits;
  std::vector<ClipRect> clips;
  for (Node* top : SortedTopLevel(*root_)) {
    VisitDrawOrder(*top, {}, clips, [&](const Node& n, const VisitCtx& ctx) {
      if (!ctx.blocks || n.destroyPending()) return;
      bool target = false;
      for (auto& c : n.components()) {
        if (!c->enabled()) continue;
        if (c->role() == Component::Role::Image && static_cast<const Image*>(c.get())->raycastTarget) target = true;
        if (c->role() == Component::Role::Label && static_cast<const Label*>(c.get())->raycastTarget) target = true;
      }
      if (!target || !InClip(clips, ctx.clip, p)) return;
      Vec2 local = ctx.m.Inverse().Apply(p);
      Vec2 lo = n.RectMin(), hi = n.RectMax();
      if (local.x >= lo.x && local.x <= hi.x && local.y >= lo.y && local.y <= hi.y) hits.push_back(const_cast<Node*>(&n));
    });
  }
  std::reverse(hits.begin(), hits.end());
  return hits;
}

// ---------------------------------------------------------------- input

namespace {
template <class H>
Node* HandlerNode(Node* from) {
  for (Node* n = from; n && n->parent(); n = n->parent())
    for (auto& c : n->components())
      if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return n;
  return nullptr;
}

template <class H, class F>
void SendTo(const NodeRef& target, F&& call) {
  Node* n = target.Get();
  if (!n) return;
  std::vector<H*> handlers;
  for (auto& c : n->components())
    if (auto* h = dynamic_cast<H*>(c.get()); h && c->isActiveAndEnabled()) handlers.push_back(h);
  NodeRef keep(n);
  for (H* h : handlers) {
    if (!keep) return;
    call(*h);
  }
}
}  // namespace

void World::DispatchInput() {
  input_.back_ = backQueued_;
  backQueued_ = false;
  input_.mouseDown_ = input_.mouseUp_ = false;
  std::vector<Touch> carried;
  for (auto t : input_.touches_) {
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {0, 0};
    carried.push_back(t);
  }
  input_.touches_ = std::move(carried);
  std::set<int> changed;
  while (!rawInput_.empty()) {
    RawPointer p = rawInput_.front();
    // One press or release per pointer per frame, so every phase is seen by some frame.
    if (p.kind != RawPointer::Kind::Move && changed.count(p.pointerId)) break;
    rawInput_.pop_front();
    if (p.kind != RawPointer::Kind::Move) changed.insert(p.pointerId);
    auto found = std::find_if(input_.touches_.begin(), input_.touches_.end(),
                              [&](const Touch& t) { return t.fingerId == p.pointerId; });
    switch (p.kind) {
      case RawPointer::Kind::Down:
        if (found == input_.touches_.end()) input_.touches_.push_back({p.pointerId, p.position, {0, 0}, TouchPhase::Began});
        if (p.pointerId == 0) input_.mouseDown_ = input_.mouseHeld_ = true;
        break;
      case RawPointer::Kind::Move:
        if (found != input_.touches_.end()) {
          found->deltaPosition = found->deltaPosition + (p.position - found->position);
          found->position = p.position;
          if (found->phase != TouchPhase::Began) found->phase = TouchPhase::Moved;
        }
        break;
      case RawPointer::Kind::Up:
        if (found != input_.touches_.end()) {
          found->deltaPosition = found->deltaPosition + (p.position - found->position);
          found->position = p.position;
          found->phase = TouchPhase::Ended;
        }
        if (p.pointerId == 0) {
          input_.mouseUp_ = true;
          input_.mouseHeld_ = false;
        }
        break;
    }
    if (p.pointerId == 0) input_.mousePos_ = p.position;
    DispatchPointer(p);
  }
}

void World::DispatchPointer(const RawPointer& p) {
  PointerState& st = pointers_[p.pointerId];
  PointerEventData e;
  e.pointerId = p.pointerId;
  e.position = p.position;
  e.worldPosition = ScreenToWorld(p.position);
  auto hits = RaycastAll(p.position);
  Node* hit = hits.empty() ? nullptr : hits.front();
  switch (p.kind) {
    case RawPointer::Kind::Down: {
      st = PointerState{};
      st.down = true;
      st.pos = st.pressPos = p.position;
      Node* down = HandlerNode<IPointerDownHandler>(hit);
      Node* click = HandlerNode<IPointerClickHandler>(hit);
      st.pressTarget = NodeRef(down ? down : click);
      st.clickTarget = NodeRef(click);
      st.dragTarget = NodeRef(HandlerNode<IDragHandler>(hit));
      st.clickEligible = click != nullptr;
      e.pressPosition = p.position;
      e.pressed = st.pressTarget;
      SendTo<IPointerDownHandler>(st.pressTarget, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
      break;
    }
    case RawPointer::Kind::Move: {
      if (!st.down) {
        pointers_.erase(p.pointerId);
        return;
      }
      e.delta = p.position - st.pos;
      e.pressPosition = st.pressPos;
      e.pressed = st.pressTarget;
      st.pos = p.position;
      if (!st.dragging && st.dragTarget && (p.position - st.pressPos).Length() >= dragThresholdPixels) {
        st.dragging = true;
        if (!(st.dragTarget == st.pressTarget) && !(st.dragTarget == st.clickTarget)) {
          // A drag taken by another handler (a scrolling board) cancels the press.
          SendTo<IPointerUpHandler>(st.pressTarget, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
          st.upSent = true;
          st.clickEligible = false;
        }
        e.dragging = true;
        SendTo<IDragHandler>(st.dragTarget, [&](IDragHandler& h) { h.OnBeginDrag(e); });
      }
      if (st.dragging) {
        e.dragging = true;
        SendTo<IDragHandler>(st.dragTarget, [&](IDragHandler& h) { h.OnDrag(e); });
      }
      break;
    }
    case RawPointer::Kind::Up: {
      if (!st.down) {
        pointers_.erase(p.pointerId);
        return;
      }
      e.delta = p.position - st.pos;
      e.pressPosition = st.pressPos;
      e.pressed = st.pressTarget;
      e.dragging = st.dragging;
      PointerState s = st;
      pointers_.erase(p.pointerId);
      if (!s.upSent) SendTo<IPointerUpHandler>(s.pressTarget, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
      Node* clickNow = HandlerNode<IPointerClickHandler>(hit);
      if (s.clickEligible && clickNow && NodeRef(clickNow) == s.clickTarget)
        SendTo<IPointerClickHandler>(s.clickTarget, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
      if (s.dragging) SendTo<IDragHandler>(s.dragTarget, [&](IDragHandler& h) { h.OnEndDrag(e); });
      break;
    }
  }
  MarkDirty();
}

// ---------------------------------------------------------------- frame

void World::Post(std::function<void()> task) { posted_.push_back(std::move(task)); }

void World::UpdateComponents() {
  const size_t n = components_.size();
  for (size_t i = 0; i < n && i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c->destroyed_ || !c->awoken_ || !c->enabled_ || !c->node_->activeInHierarchy()) continue;
    if (!c->started_) {
      c->started_ = true;
      c->Start();
      if (c->destroyed_ || !c->enabled_ || !c->node_->activeInHierarchy()) continue;
    }
    c->Update();
  }
}

void World::Step(float dt) {
  time_.unscaledDeltaTime = dt;
  time_.deltaTime = dt * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.realtime += dt;
  ++time_.frameCount;

  auto tasks = std::move(posted_);
  posted_.clear();
  for (auto& t : tasks) t();
  if (platform.http) platform.http->Poll();

  DispatchInput();
  UpdateComponents();
  routines_.Run();
  tweens_.Update(time_.deltaTime, dt);
  FlushDestroy();

  if (pendingAsync_ && pendingAsync_->allowSceneActivation) {
    auto op = std::move(pendingAsync_);
    DoLoadScene(op->scene);
    op->progress = 1;
    op->isDone = true;
  } else if (!pendingScene_.empty()) {
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    DoLoadScene(name);
  }
}

void World::LoadScene(std::string_view name) { pendingScene_ = std::string(name); }

AsyncLoadRef World::LoadSceneAsync(std::string_view name) {
  auto op = std::make_shared<AsyncLoad>();
  op->scene = std::string(name);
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
  if (!b) {
    Log::Error("Scene '" + name + "' is not registered");
    return;
  }
  std::vector<Node*> old;
  for (auto& c : root_->children())
    if (!c->persistent_) old.push_back(c.get());
  std::vector<NodeRef> refs(old.begin(), old.end());
  for (auto& r : refs)
    if (Node* n = r.Get()) DestroyNow(n);
  scene_ = name;
  SceneBuilder builder = *b;  // the registry may change while building
  BeginBuild();
  builder(*this);
  EndBuild();
  MarkDirty();
  if (onSceneLoaded) onSceneLoaded(name);
}

}  // namespace engine
