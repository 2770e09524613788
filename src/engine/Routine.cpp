/*
 * Runs coroutines as entries in a list, each resumed once its wait is over. An awaiter writes the
 * kind and end of its wait into the promise; Run compares these with the world's clocks and
 * resumes what is ready. Awaiting another routine makes a child entry, and the parent waits until
 * it ends. Stopping or finishing only marks an entry: Sweep frees the marked frames, and does so
 * only when running_, the count of resumes in progress, is back to 0.
 */
#include "engine/Routine.h"

#include <algorithm>

#include "engine/World.h"

namespace engine {

namespace {
RoutineEntry* EntryOf(Routine::Handle h) { return static_cast<RoutineEntry*>(h.promise().entry); }
}  // namespace

// Release hands the child's frame to the scheduler, so the awaited Routine's destructor leaves it
// alone. Returning false lets the parent carry on without suspending when the child ended in its
// first stretch.
bool Routine::await_suspend(Handle parent) {
  RoutineScheduler* s = parent.promise().scheduler;
  bool finishedAtOnce = false;
  s->StartChild(EntryOf(parent), Release(), finishedAtOnce);
  return !finishedAtOnce;
}

bool Wait::await_suspend(Routine::Handle h) {
  auto& p = h.promise();
  p.wait = WaitKind::GameTime;
  p.until = p.scheduler->world().time().time + seconds;
  return true;
}

bool WaitRealtime::await_suspend(Routine::Handle h) {
  auto& p = h.promise();
  p.wait = WaitKind::RealTime;
  p.until = p.scheduler->world().time().realtime + seconds;
  return true;
}

// The wait is held as a frame number, so another Run within the same frame does not end it.
bool NextFrame::await_suspend(Routine::Handle h) {
  auto& p = h.promise();
  p.wait = WaitKind::NextFrame;
  p.frame = p.scheduler->world().time().frameCount + 1;
  return true;
}

bool Until::await_suspend(Routine::Handle h) {
  auto& p = h.promise();
  p.wait = WaitKind::Until;
  p.predicate = std::move(predicate);
  return true;
}

RoutineScheduler::~RoutineScheduler() {
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
    if ((*it)->h) (*it)->h.destroy();
}

RoutineId RoutineScheduler::Start(NodeId host, Routine r) {
  Routine::Handle h = r.Release();
  if (!h) return 0;
  auto e = std::make_unique<RoutineEntry>();
  e->id = next_++;
  e->host = host;
  e->h = h;
  h.promise().scheduler = this;
  h.promise().entry = e.get();
  RoutineEntry* raw = e.get();
  entries_.push_back(std::move(e));
  // The first stretch runs at once, up to its first wait.
  Resume(*raw);
  // Read before Sweep, which frees the entry if the routine has already ended.
  RoutineId id = raw->id;
  Sweep();
  return id;
}

// Resumes the child directly, not through Resume: Finish would queue the parent, which already
// carries on through finishedAtOnce, and it would be resumed twice.
void RoutineScheduler::StartChild(RoutineEntry* parent, Routine::Handle child, bool& finishedAtOnce) {
  auto e = std::make_unique<RoutineEntry>();
  e->id = next_++;
  e->host = parent->host;
  e->h = child;
  e->parent = parent;
  child.promise().scheduler = this;
  child.promise().entry = e.get();
  RoutineEntry* raw = e.get();
  entries_.push_back(std::move(e));
  parent->child = raw;
  parent->h.promise().wait = WaitKind::Child;
  ++running_;
  child.resume();
  --running_;
  if (child.done()) {
    raw->finished = true;
    parent->child = nullptr;
    parent->h.promise().wait = WaitKind::None;
    finishedAtOnce = true;
  }
}

void RoutineScheduler::Resume(RoutineEntry& e) {
  e.h.promise().wait = WaitKind::None;
  ++running_;
  e.h.resume();
  --running_;
  if (e.h.done()) Finish(e);
}

void RoutineScheduler::Finish(RoutineEntry& e) {
  e.finished = true;
  if (e.parent && !e.parent->dead && !e.parent->finished) {
    e.parent->child = nullptr;
    e.parent->h.promise().wait = WaitKind::None;
    readyParents_.push_back(e.parent);
  }
}

void RoutineScheduler::Stop(RoutineId id) {
  for (auto& e : entries_)
    if (e->id == id) {
      for (RoutineEntry* cur = e.get(); cur; cur = cur->child) cur->dead = true;
      // A child stopped on its own takes its waiting parents with it.
      for (RoutineEntry* up = e->parent; up; up = up->parent) up->dead = true;
    }
  Sweep();
}

// Children carry their parent's host, so whole chains are caught without following the links.
void RoutineScheduler::StopHost(NodeId host) {
  bool any = false;
  for (auto& e : entries_)
    if (e->host == host && !e->dead) {
      e->dead = true;
      any = true;
    }
  if (any) Sweep();
}

void RoutineScheduler::Run() {
  const double now = world_.time().time;
  const double real = world_.time().realtime;
  const int64_t frame = world_.time().frameCount;
  // Entries added during this pass lie beyond n; their first stretch has already run, and their
  // waits are checked from the next pass on.
  const size_t n = entries_.size();
  for (size_t i = 0; i < n && i < entries_.size(); ++i) {
    RoutineEntry* e = entries_[i].get();
    if (e->dead || e->finished) continue;
    auto& p = e->h.promise();
    bool ready = false;
    switch (p.wait) {
      case WaitKind::None: ready = true; break;
      case WaitKind::GameTime: ready = now + 1e-9 >= p.until; break;
      case WaitKind::RealTime: ready = real + 1e-9 >= p.until; break;
      case WaitKind::NextFrame: ready = frame >= p.frame; break;
      case WaitKind::Until: ready = p.predicate && p.predicate(); break;
      case WaitKind::Child: ready = false; break;
    }
    if (!ready) continue;
    p.predicate = nullptr;
    Resume(*e);
    // Parents whose child just ended go on in the same frame.
    while (!readyParents_.empty()) {
      // A parent that ends here queues its own parent, so a whole chain can unwind in one frame.
      RoutineEntry* q = readyParents_.front();
      readyParents_.pop_front();
      if (!q->dead && !q->finished) Resume(*q);
    }
  }
  Sweep();
}

// Goes newest first, so a child's frame is destroyed before its parent's.
void RoutineScheduler::Sweep() {
  if (running_ > 0) return;
  bool any = false;
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    RoutineEntry& e = **it;
    if (!(e.dead || e.finished)) continue;
    any = true;
    if (e.h) {
      e.h.destroy();
      e.h = {};
    }
  }
  if (!any) return;
  // Must come before entries_ is erased, since it reads the entries through these pointers.
  std::erase_if(readyParents_, [](RoutineEntry* e) { return !e->h; });
  std::erase_if(entries_, [](const std::unique_ptr<RoutineEntry>& e) { return !e->h; });
}

// Game time is converted to real seconds: until 12 at time 10 with timeScale 2 gives 1. With
// timeScale 0 such waits are left out, and a parent waiting on a child is covered by the child's
// own entry. With no wait to count, the answer is 1e9.
double RoutineScheduler::SecondsUntilNextWake() const {
  double best = 1e9;
  const auto& t = world_.time();
  for (auto& e : entries_) {
    if (e->dead || e->finished) continue;
    const auto& p = e->h.promise();
    switch (p.wait) {
      case WaitKind::None:
      case WaitKind::NextFrame:
      case WaitKind::Until: return 0;
      case WaitKind::GameTime:
        if (t.timeScale > 0) best = std::min(best, (p.until - t.time) / t.timeScale);
        break;
      case WaitKind::RealTime: best = std::min(best, p.until - t.realtime); break;
      case WaitKind::Child: break;
    }
  }
  return std::max(0.0, best);
}

size_t RoutineScheduler::live() const {
  size_t n = 0;
  for (auto& e : entries_) n += !(e->dead || e->finished);
  return n;
}

}  // namespace engine
