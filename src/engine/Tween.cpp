#include "engine/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/Presentation.h"
#include "engine/World.h"

namespace engine {

// Maps progress 0..1 to eased progress; each curve gives 0 at 0 and 1 at 1. The Back curves leave
// that range on the way: at t = 0.5 InBack gives about -0.088 and OutBack about 1.088, so
// receivers must accept such values.
float Evaluate(Ease ease, float t) {
  constexpr float c1 = 1.70158f, c3 = c1 + 1;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::Default:
    case Ease::OutQuad: return t * (2 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - (-2 * t + 2) * (-2 * t + 2) / 2;
    case Ease::InBack: return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack: {
      float u = t - 1;
      return 1 + c3 * u * u * u + c1 * u * u;
    }
  }
  return t;
}

namespace {
// Puts the value where the last loop ends. Yoyo with 2 loops has last = 1, an odd, backward pass,
// so it ends at the start value; Incremental with 3 loops passes loop 2 with progress 1, which is
// three spans from the start.
void ApplyFinal(Tween& t, const std::function<void(float, int)>& apply, Ease ease, int loops, LoopType type) {
  if (!apply) return;
  int last = std::max(loops, 1) - 1;
  if (type == LoopType::Yoyo && last % 2 == 1)
    apply(Evaluate(ease, 0), 0);
  else
    apply(Evaluate(ease, 1), type == LoopType::Incremental ? last : 0);
  (void)t;
}

// A sine with one half swing per unit of vibrato, fading linearly to nothing. With vibrato 10, t =
// 0.05 is the first peak at 0.95, and t = 0.15 the first backward one at -0.85 times elasticity;
// elasticity 0 removes the backward swings.
float PunchCurve(float t, int vibrato, float elasticity) {
  float osc = std::sin(t * 3.14159265f * static_cast<float>(std::max(vibrato, 1)));
  if (osc < 0) osc *= elasticity;
  return osc * (1 - t);
}
}  // namespace

void Tween::Kill(bool complete) {
  if (killed_) return;
  // Set before the callbacks, so a Kill made from inside them returns at once.
  killed_ = true;
  if (complete) {
    // A tween still in its delay has no start value yet, and apply_ needs one to compute the end.
    if (!started_ && begin_) begin_();
    // An endless tween has no last loop, so it completes as if it had one.
    ApplyFinal(*this, apply_, ease_, loops_ < 0 ? 1 : loops_, loopType_);
    if (onComplete_) onComplete_();
  }
}

TweenRef TweenManager::Add(World& w, NodeId target, float duration) {
  auto t = std::make_shared<Tween>();
  t->target_ = target;
  t->duration_ = duration;
  tweens_.push_back(t);
  w.MarkDirty();
  return t;
}

void TweenManager::Update(double gameDelta, double realDelta) {
  updating_ = true;
  const size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    TweenRef t = tweens_[i];  // hold it: callbacks may add tweens
    if (t->killed_) continue;
    if (t->fresh_) {
      t->fresh_ = false;
      continue;
    }
    if (t->decorative_ && reducedMotion) {
      if (!t->started_) {
        t->started_ = true;
        if (t->begin_) t->begin_();
      }
      t->killed_ = true;
      if (t->loops_ < 0) {
        if (t->apply_) t->apply_(Evaluate(t->ease_, 0), 0);
        continue;
      }
      ApplyFinal(*t, t->apply_, t->ease_, t->loops_, t->loopType_);
      if (t->onUpdate_) t->onUpdate_();
      if (t->onComplete_) t->onComplete_();
      continue;
    }
    t->elapsed_ += t->realtime_ ? realDelta : gameDelta;
    if (t->elapsed_ + 1e-9 < t->delay_) continue;
    if (!t->started_) {
      t->started_ = true;
      if (t->begin_) t->begin_();
    }
    double local = t->elapsed_ - t->delay_;
    int loops = t->loops_;
    double d = t->duration_;
    int loopIndex = d <= 0 ? (loops < 0 ? 0 : loops) : static_cast<int>(std::floor(local / d + 1e-9));
    if (loops >= 0 && loopIndex >= std::max(loops, 1)) {
      ApplyFinal(*t, t->apply_, t->ease_, loops, t->loopType_);
      if (t->onUpdate_) t->onUpdate_();
      t->killed_ = true;
      if (t->onComplete_) t->onComplete_();
      continue;
    }
    float frac = static_cast<float>((local - loopIndex * d) / d);
    frac = std::clamp(frac, 0.f, 1.f);
    if (t->loopType_ == LoopType::Yoyo && loopIndex % 2 == 1) frac = 1 - frac;
    if (t->apply_) t->apply_(Evaluate(t->ease_, frac), t->loopType_ == LoopType::Incremental ? loopIndex : 0);
    if (t->onUpdate_) t->onUpdate_();
  }
  std::erase_if(tweens_, [](const TweenRef& t) { return t->killed_; });
  updating_ = false;
}

void TweenManager::KillTarget(NodeId target, bool complete) {
  // Copy: completion callbacks may start new tweens.
  auto copy = tweens_;
  for (auto& t : copy)
    if (t->target_ == target) t->Kill(complete);
  // During Update the killed entries stay for its own sweep; erasing here would shift the indexes
  // it is using.
  if (!updating_) std::erase_if(tweens_, [](const TweenRef& t) { return t->killed_; });
}

// Skips tweens that are killed but not yet swept, so the result can be lower than live().
int TweenManager::CountTarget(NodeId target) const {
  int n = 0;
  for (auto& t : tweens_) n += (t->target_ == target && !t->killed_);
  return n;
}

// ---------------------------------------------------------------- constructors

namespace {
// Shared base for the Vec3 builders. from and to live on the heap because begin_ writes them and
// apply_ reads them later; end receives the start value, which serves both absolute and relative
// targets.
TweenRef Vec3Tween(Node* n, float duration, std::function<Vec3()> get, std::function<void(Vec3)> set,
                   std::function<Vec3(Vec3)> end) {
  auto t = n->world().tweens().Add(n->world(), n->id(), duration);
  auto from = std::make_shared<Vec3>();
  auto to = std::make_shared<Vec3>();
  NodeRef ref(n);
  Tween* raw = t.get();
  (void)raw;
  // Start values are taken when the tween starts (after its delay), as the player saw them.
  t->begin_ = [from, to, get, end] {
    *from = get();
    *to = end(*from);
  };
  t->apply_ = [from, to, set, ref](float p, int loop) {
    // Must precede set, which uses the raw node pointer.
    if (!ref) return;
    // The loop number adds whole spans: from 10 to 30, loop 2 at p = 0.5 gives 10 + 20 * 2.5 = 60.
    Vec3 span = *to - *from;
    set(*from + span * (p + static_cast<float>(loop)));
  };
  return t;
}
}  // namespace

TweenRef Tweens::LocalMove(Node* n, Vec3 to, float duration) {
  return Vec3Tween(
      n, duration, [n] { return n->localPosition; }, [n](Vec3 v) { n->localPosition = v; n->world().MarkDirty(); },
      [to](Vec3) { return to; });
}

TweenRef Tweens::Move(Node* n, Vec2 worldTo, float duration) {
  auto t = n->world().tweens().Add(n->world(), n->id(), duration);
  auto from = std::make_shared<Vec2>();
  NodeRef ref(n);
  t->begin_ = [from, n] { *from = n->WorldPosition(); };
  t->apply_ = [from, worldTo, ref, n](float p, int loop) {
    if (!ref) return;
    n->SetWorldPosition(*from + (worldTo - *from) * (p + static_cast<float>(loop)));
  };
  return t;
}

// The offset is added to the position at the tween's start, not at this call. From x = 10 by 5 it
// ends at 15, or at 20 with two Incremental loops.
TweenRef Tweens::MoveBy(Node* n, Vec3 by, float duration) {
  return Vec3Tween(
      n, duration, [n] { return n->localPosition; }, [n](Vec3 v) { n->localPosition = v; n->world().MarkDirty(); },
      [by](Vec3 from) { return from + by; });
}

TweenRef Tweens::Scale(Node* n, Vec3 to, float duration) {
  return Vec3Tween(
      n, duration, [n] { return n->localScale; }, [n](Vec3 v) { n->localScale = v; n->world().MarkDirty(); },
      [to](Vec3) { return to; });
}

// Carries the angle in x and interpolates it as a plain number, without seeking the shorter way:
// 350 to 10 turns back through 340 degrees.
TweenRef Tweens::Rotate(Node* n, float toDegrees, float duration) {
  return Vec3Tween(
      n, duration, [n] { return Vec3{n->rotation, 0, 0}; }, [n](Vec3 v) { n->rotation = v.x; n->world().MarkDirty(); },
      [toDegrees](Vec3) { return Vec3{toDegrees, 0, 0}; });
}

// Has no begin_, as both ends are fixed at the call; set is not called until the delay has passed.
TweenRef Tweens::Float(Node* owner, float from, float to, float duration, std::function<void(float)> set) {
  auto t = owner->world().tweens().Add(owner->world(), owner->id(), duration);
  NodeRef ref(owner);
  World* w = &owner->world();
  t->apply_ = [from, to, set, ref, w](float p, int loop) {
    if (!ref) return;
    set(from + (to - from) * (p + static_cast<float>(loop)));
    w->MarkDirty();
  };
  return t;
}

namespace {
// Ignores the loop number, so Incremental loops repeat the same fade instead of adding to it.
TweenRef AlphaTween(Node* n, float to, float duration, std::function<float()> get, std::function<void(float)> set) {
  auto t = n->world().tweens().Add(n->world(), n->id(), duration);
  auto from = std::make_shared<float>();
  NodeRef ref(n);
  World* w = &n->world();
  t->begin_ = [from, get] { *from = get(); };
  t->apply_ = [from, to, set, ref, w](float p, int) {
    if (!ref) return;
    set(*from + (to - *from) * p);
    w->MarkDirty();
  };
  return t;
}
}  // namespace

TweenRef Tweens::Fade(Image* img, float to, float duration) {
  return AlphaTween(img->node(), to, duration, [img] { return img->color.a; }, [img](float a) { img->color.a = a; });
}

TweenRef Tweens::Fade(Label* l, float to, float duration) {
  return AlphaTween(l->node(), to, duration, [l] { return l->color.a; }, [l](float a) { l->color.a = a; });
}

TweenRef Tweens::Fade(CanvasGroup* g, float to, float duration) {
  return AlphaTween(g->node(), to, duration, [g] { return g->alpha; }, [g](float a) { g->alpha = a; });
}

namespace {
TweenRef Punch(Node* n, Vec3 punch, float duration, int vibrato, float elasticity, std::function<Vec3()> get,
               std::function<void(Vec3)> set) {
  auto t = n->world().tweens().Add(n->world(), n->id(), duration);
  t->SetEase(Ease::Linear).SetDecorative();  // a punch comes back to where it began
  auto from = std::make_shared<Vec3>();
  NodeRef ref(n);
  t->begin_ = [from, get] { *from = get(); };
  t->apply_ = [from, punch, vibrato, elasticity, set, ref](float p, int) {
    if (!ref) return;
    set(*from + punch * (p >= 1 ? 0.f : PunchCurve(p, vibrato, elasticity)));
  };
  return t;
}
}  // namespace

TweenRef Tweens::PunchScale(Node* n, Vec3 punch, float duration, int vibrato, float elasticity) {
  return Punch(n, punch, duration, vibrato, elasticity, [n] { return n->localScale; },
               [n](Vec3 v) { n->localScale = v; n->world().MarkDirty(); });
}

TweenRef Tweens::PunchPosition(Node* n, Vec3 punch, float duration, int vibrato, float elasticity) {
  return Punch(n, punch, duration, vibrato, elasticity, [n] { return n->localPosition; },
               [n](Vec3 v) { n->localPosition = v; n->world().MarkDirty(); });
}

TweenRef Tweens::PunchRotation(Node* n, float punch, float duration, int vibrato, float elasticity) {
  return Punch(n, {punch, 0, 0}, duration, vibrato, elasticity, [n] { return Vec3{n->rotation, 0, 0}; },
               [n](Vec3 v) { n->rotation = v.x; n->world().MarkDirty(); });
}

// Counts first, because after KillTarget the same tweens would no longer be counted.
int Tweens::Kill(Node* n, bool complete) {
  int c = n->world().tweens().CountTarget(n->id());
  n->world().tweens().KillTarget(n->id(), complete);
  return c;
}

int Tweens::Count(Node* n) { return n->world().tweens().CountTarget(n->id()); }

}  // namespace engine
