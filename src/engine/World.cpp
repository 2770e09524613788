/*
 * Runs the frame loop and keeps the clocks, the screen scale and the node registry. Step fixes the
 * order of a frame: time, posted tasks and HTTP answers, input, components, routines, tweens,
 * destruction, then a scene change. Tweens thus see what components set in the same frame, and a
 * scene is replaced only when no walk is under way. Worlds form a chain through previousCurrent_,
 * so the one before becomes current again when the newest goes.
 */
#include "engine/World.h"

#include <algorithm>

#include "engine/Presentation.h"

namespace engine {

namespace {
World* gCurrent = nullptr;
}  // namespace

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
  // Copied because DestroyNow erases from the root's children.
  std::vector<Node*> tops;
  for (auto& c : root_->children()) tops.push_back(c.get());
  for (Node* n : tops) DestroyNow(n);
  root_.reset();
  if (gCurrent == this) gCurrent = previousCurrent_;
}

World* World::Current() { return gCurrent; }

void World::StepAside() {
  if (gCurrent == this) gCurrent = previousCurrent_;
}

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
  // The smaller ratio makes the reference fit: 540 x 1200 gives min(0.5, 0.625) = 0.5 and a canvas
  // of 1080 x 2400.
  scale_ = std::min(screen_.x / ref.x, screen_.y / ref.y);
  canvas_ = screen_ / scale_;
  root_->size = canvas_;
  MarkDirty();
}

void World::SetSafeArea(SafeArea insets) {
  safeArea_ = insets;
  MarkDirty();
}

World::ScreenOrientation World::orientation() const {
  if (screen_.y >= screen_.x) return ScreenOrientation::Portrait;
  return safeArea_.right > safeArea_.left ? ScreenOrientation::LandscapeRight : ScreenOrientation::LandscapeLeft;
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

void World::Post(std::function<void()> task) { posted_.push_back(std::move(task)); }

void World::UpdateComponents() {
  const size_t n = components_.size();
  // New components lie beyond n and wait a frame; the second test covers a list that shrinks
  // meanwhile.
  for (size_t i = 0; i < n && i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c->destroyed_ || !c->awoken_ || !c->enabled_ || !c->node_->activeInHierarchy()) continue;
    if (!c->started_) {
      c->started_ = true;
      c->Start();
      // Start may have destroyed or switched off its own component.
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

  // Taken out first, so a task posted by a task runs next frame.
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
    // Cleared before building, so the scene's builder can request another load.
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

}  // namespace engine
