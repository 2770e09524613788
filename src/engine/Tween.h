#pragma once
#include <functional>
#include <memory>

#include "engine/Math.h"
#include "engine/Node.h"

namespace engine {

// The default is the library's out-quad.
enum class Ease { Default, Linear, InQuad, OutQuad, InOutQuad, InBack, OutBack };
enum class LoopType { Restart, Yoyo, Incremental };

float Evaluate(Ease ease, float t);

class TweenManager;

// One animated value. Built by the functions of Tweens, configured with the chained setters
// before the next frame; owned by its target node and killed with it.
class Tween {
 public:
  Tween& SetDelay(float seconds) { delay_ = seconds; return *this; }
  Tween& SetEase(Ease e) { ease_ = e; return *this; }
  // loops: -1 repeats forever.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart) { loops_ = loops; loopType_ = type; return *this; }
  Tween& OnComplete(std::function<void()> fn) { onComplete_ = std::move(fn); return *this; }
  // true: runs on real time, unaffected by the time scale.
  Tween& SetUpdate(bool realtime) { realtime_ = realtime; return *this; }
  // Called with the eased progress 0..1 each step (beyond the built-in effect).
  Tween& OnUpdate(std::function<void()> fn) { onUpdate_ = std::move(fn); return *this; }

  // Motion that only decorates (pops, shakes, flights of coins): cut short when the player
  // asks for reduced motion.
  Tween& SetDecorative(bool on = true) { decorative_ = on; return *this; }
  bool decorative() const { return decorative_; }
  void Kill(bool complete = false);
  bool active() const { return !killed_; }
  float duration() const { return duration_; }
  NodeId target() const { return target_; }

 private:
  friend class TweenManager;
  friend struct Tweens;
  NodeId target_ = 0;
  float duration_ = 0;
  float delay_ = 0;
  Ease ease_ = Ease::Default;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  bool realtime_ = false;
  bool decorative_ = false;
  bool started_ = false;
  bool killed_ = false;
  bool fresh_ = true;  // created this frame: time starts counting next frame
  int loopsDone_ = 0;
  double elapsed_ = 0;

 public:
  // Set by the tween constructors: begin_ takes the start value, apply_ gets the eased
  // progress and the completed incremental loops.
  std::function<void()> begin_;
  std::function<void(float, int)> apply_;

 private:
  std::function<void()> onComplete_;
  std::function<void()> onUpdate_;
};

using TweenRef = std::shared_ptr<Tween>;

class Image;
class Label;
class CanvasGroup;

// Tween constructors; each targets a node, which owns the tween.
struct Tweens {
  static TweenRef LocalMove(Node* n, Vec3 to, float duration);
  static TweenRef Move(Node* n, Vec2 worldTo, float duration);  // world position
  static TweenRef MoveBy(Node* n, Vec3 by, float duration);     // relative, local
  static TweenRef Scale(Node* n, Vec3 to, float duration);
  static TweenRef Scale(Node* n, float to, float duration) { return Scale(n, Vec3{to, to, to}, duration); }
  static TweenRef Rotate(Node* n, float toDegrees, float duration);
  static TweenRef Fade(Image* img, float toAlpha, float duration);
  static TweenRef Fade(Label* label, float toAlpha, float duration);
  static TweenRef Fade(CanvasGroup* group, float toAlpha, float duration);
  // Punches return to the start value; vibrato counts oscillations, elasticity 0..1 how far
  // each swing goes back past the start.
  static TweenRef PunchScale(Node* n, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
  static TweenRef PunchPosition(Node* n, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
  static TweenRef PunchRotation(Node* n, float punchDegrees, float duration, int vibrato = 10, float elasticity = 1);
  // A plain float from `from` to `to`, bound to a node's life.
  static TweenRef Float(Node* owner, float from, float to, float duration, std::function<void(float)> set);
  // Kills every tween of the node (not of its children).
  static int Kill(Node* n, bool complete = false);
  static int Count(Node* n);
};

class TweenManager {
 public:
  TweenRef Add(World& w, NodeId target, float duration);
  void Update(double gameDelta, double realDelta);
  void KillTarget(NodeId target, bool complete);
  int CountTarget(NodeId target) const;
  size_t live() const { return tweens_.size(); }
  // Decorative tweens end at their first step: a finite one at its end value (its completion
  // runs as usual), an endless one back at its start.
  bool reducedMotion = false;

 private:
  std::vector<TweenRef> tweens_;
  bool updating_ = false;
};

}  // namespace engine
