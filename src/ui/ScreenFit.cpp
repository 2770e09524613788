#include "ui/ScreenFit.h"

#include <algorithm>
#include <cmath>

#include "engine/Presentation.h"

namespace KV_Utility {
namespace {
using Orientation = engine::World::ScreenOrientation;

engine::Vec2 ParentSize(const engine::Node& n) {
  const engine::Node* p = n.parent();
  return p ? p->size : n.world().canvasSize();
}

float Truncate2(float v) { return std::trunc(v * 100.f) / 100.f; }
}  // namespace

bool IsNotchScreen(engine::Vec2 s) {
  const float longer = std::max(s.x, s.y), shorter = std::min(s.x, s.y);
  return shorter > 0 && longer > 2 * shorter;
}

// The size is a fixed number that does not follow the parent, so a resized parent needs another
// call. With a parent of 1000 by 2000 and corners {0, 0} and {1, 0.94}, the size is 1000 by 1880
// and y is 2000 * (0.47 - 0.5) = -60, leaving 120 units free at the top.
void FillAnchors(engine::Node& panel, engine::Vec2 lo, engine::Vec2 hi) {
  const engine::Vec2 parent = ParentSize(panel);
  panel.anchor = {0.5f, 0.5f};
  panel.pivot = {0.5f, 0.5f};
  panel.size = {parent.x * (hi.x - lo.x), parent.y * (hi.y - lo.y)};
  panel.localPosition = {parent.x * ((lo.x + hi.x) * 0.5f - 0.5f), parent.y * ((lo.y + hi.y) * 0.5f - 0.5f), 0};
  panel.world().MarkDirty();
}

// ---------------------------------------------------------------- NotchPanel

NotchParts NotchPartsNow(const engine::World& w, float offsetValue) {
  const engine::Vec2 screen = w.screenSize();
  const auto insets = w.safeArea();
  const bool notch = IsNotchScreen(screen);
  // The device's own insets, as fractions of the screen, count on any shape.
  NotchParts p;
  switch (w.orientation()) {
    case Orientation::Portrait:
      p.top = std::max(notch ? offsetValue : 0.f, screen.y > 0 ? insets.top / screen.y : 0.f);
      break;
    case Orientation::LandscapeLeft:
      p.left = std::max(notch ? offsetValue : 0.f, screen.x > 0 ? insets.left / screen.x : 0.f);
      break;
    case Orientation::LandscapeRight:
      p.right = std::max(notch ? offsetValue : 0.f, screen.x > 0 ? insets.right / screen.x : 0.f);
      break;
  }
  // Insets left from a larger screen (the driver's `screen` after `safe-area`) never take more
  // than a strip.
  constexpr float kMostPart = 0.25f;
  p.top = std::clamp(p.top, 0.f, kMostPart);
  p.left = std::clamp(p.left, 0.f, kMostPart);
  p.right = std::clamp(p.right, 0.f, kMostPart);
  return p;
}

void NotchPanel::FitNotchScreen() {
  engine::World& w = world();
  const NotchParts p = NotchPartsNow(w, offsetValue);
  // The values Update compares are recorded on each fit, so a direct call, as from
  // RefitNotchPanels, is not repeated in the next frame.
  curOrientation = w.orientation();
  fittedParent_ = ParentSize(*node());
  fittedInsets_ = w.safeArea();
  FillAnchors(*node(), {p.left, 0}, {1 - p.right, 1 - p.top});
}

void NotchPanel::Start() { FitNotchScreen(); }

void NotchPanel::Update() {
  const auto insets = world().safeArea();
  const bool insetsMoved = insets.top != fittedInsets_.top || insets.left != fittedInsets_.left ||
                           insets.right != fittedInsets_.right;
  // A rotation changes the orientation and the parent's size within the same frame.
  if (world().orientation() != curOrientation || ParentSize(*node()) != fittedParent_ || insetsMoved) FitNotchScreen();
}

engine::Node* AddSafeArea(engine::Node* parent) {
  engine::Node* safe = parent->CreateChild("SafeArea");
  safe->size = parent->size;
  safe->AddComponent<NotchPanel>();
  return safe;
}

// Goes from parent to child, because a nested panel measures its parent and needs the new size
// there first. Only the KV_Utility panel is matched; the older one refits in its own Update.
void RefitNotchPanels(engine::Node& root) {
  if (auto* panel = root.GetComponent<NotchPanel>()) panel->FitNotchScreen();
  for (const auto& child : root.children()) RefitNotchPanels(*child);
}

float TopInset(const engine::World& w, float offsetValue) { return NotchPartsNow(w, offsetValue).top * w.canvasSize().y; }

SafeBox SafeRect(const engine::World& w) {
  const engine::Vec2 canvas = w.canvasSize();
  const NotchParts p = NotchPartsNow(w);
  return {{canvas.x * (p.left - 0.5f), -canvas.y / 2}, {canvas.x * (0.5f - p.right), canvas.y * (0.5f - p.top)}};
}

SafeBox SafeRectAbove(const engine::World& w, float bottom) {
  SafeBox box = SafeRect(w);
  box.min.y = std::max(box.min.y, -w.canvasSize().y / 2 + bottom);
  return box;
}

void FitPanelInto(engine::Node& panel, const SafeBox& box, float margin, engine::Vec2 parentAt) {
  // What the panel draws, in its own units from its centre.
  engine::Vec2 lo = panel.RectMin(), hi = panel.RectMax();
  // Only active direct children widen the box, each taken as centred on its local position;
  // grandchildren and rotation do not count.
  for (const auto& c : panel.children()) {
    if (!c->activeSelf()) continue;
    const engine::Vec2 at = c->localPosition.xy(), half = c->size * 0.5f;
    const engine::Vec2 s{std::abs(c->localScale.x), std::abs(c->localScale.y)};
    lo = {std::min(lo.x, at.x - half.x * s.x), std::min(lo.y, at.y - half.y * s.y)};
    hi = {std::max(hi.x, at.x + half.x * s.x), std::max(hi.y, at.y + half.y * s.y)};
  }
  const engine::Vec2 drawn = hi - lo, room = box.size() - engine::Vec2{2 * margin, 2 * margin};
  // Drawn 1200 by 800 in a room of 900 by 1000 gives min(1, 0.75, 1.25) = 0.75. The floor of 0.1
  // also applies when the margins use up the box, and the panel may then exceed it.
  const float scale = std::max(0.1f, std::min({1.f, room.x / drawn.x, room.y / drawn.y}));
  panel.localScale = {scale, scale, 1};
  // Centres what is drawn, not the panel itself: with y from -400 to 500 at scale 0.5, the drawn
  // centre lies 25 above the panel's, so the panel goes 25 lower.
  const engine::Vec2 at = box.centre() - (lo + hi) * 0.5f * scale - parentAt;
  panel.localPosition = {at.x, at.y, panel.localPosition.z};
  panel.world().MarkDirty();
}

void ShapeLayout::Fit() {
  engine::World& w = world();
  laidCanvas_ = w.canvasSize();
  laidInsets_ = w.safeArea();
  const engine::Vec2 s = w.screenSize();
  const auto& layout = s.x > s.y ? obj_H : obj_S;
  if (layout) layout(*node());
  // The notch panels under the screen fit the new canvas now, not in the next frame: parts
  // anchored to them must be in place in the frame that is drawn.
  RefitNotchPanels(*node());
  w.MarkDirty();
}

void ShapeLayout::Update() {
  const auto insets = world().safeArea();
  // laidCanvas_ starts at zero, so the first Update on a canvas with a size fits the screen even
  // if Fit was not called.
  if (world().canvasSize() != laidCanvas_ || insets.top != laidInsets_.top || insets.left != laidInsets_.left ||
      insets.right != laidInsets_.right)
    Fit();
}

// ---------------------------------------------------------------- BGResize

void BGResize::Start() {
  engine::Node* c = canvas ? canvas : node()->parent();
  const engine::Vec2 size = c ? c->size : world().canvasSize();
  canvasW = size.x, canvasH = size.y;
  ResizeBG();
}

void BGResize::ResizeBG() {
  if (imgW <= 0 || imgH <= 0 || canvasW <= 0 || canvasH <= 0) return;
  // The side that would fall short is stretched past the canvas: a 2000 by 1000 picture on a 1000
  // by 1000 canvas has a = 2, c = 1 and becomes 2000 by 1000.
  const float a = imgW / imgH, c = canvasW / canvasH;
  if (a == c) node()->size = {canvasW, canvasH};
  else if (a > c) node()->size = {a * canvasH, canvasH};
  else node()->size = {canvasW, canvasW / a};
  world().MarkDirty();
}

// ---------------------------------------------------------------- TopMask

void TopMask::Awake() {
  if (!image) image = node()->GetComponent<engine::Image>();
}

void TopMask::OnChangeAlpha() {
  if (!content) return;
  colorAlpha = Truncate2(content->localPosition.y / 150.f);
  // Only the picture's alpha is clamped; colorAlpha keeps the raw value, which may be below 0 or
  // above 1.
  if (image) image->color = engine::Color{1, 1, 1, std::clamp(colorAlpha, 0.f, 1.f)};
  world().MarkDirty();
}

// ---------------------------------------------------------------- GradientAni

float GradientAni::NextRotation(float degrees) {
  // 175 + 5 reaches 180 and becomes -180, the same direction, so the turn has no visible jump.
  const float next = degrees + 5;
  return next >= 180 ? -180.f : next;
}

void GradientAni::Awake() {
  if (!uIGradient) uIGradient = node()->GetComponent<UIGradient>();
}

void GradientAni::OnEnable() { StartCoroutine(Turn()); }

engine::Routine GradientAni::Turn() {
  while (enabled()) {
    // Waiting first means that a missing gradient still yields each round, and one set later is
    // picked up.
    co_await engine::Wait(0.01);
    if (!uIGradient) continue;
    uIGradient->rotation = NextRotation(uIGradient->rotation);
    world().MarkDirty();
  }
}

// ---------------------------------------------------------------- loaders

engine::Node* LoadInPlace(engine::Component& loader, const engine::Prefab& prefab) {
  engine::Node* self = loader.node();
  engine::Node* made = self->world().Instantiate(prefab, self);
  if (!made) return nullptr;
  // Zero means the loader's own spot only while the object is its child, so this must come before
  // the move to the parent.
  made->localPosition = {0, 0, 0};
  made->SetParent(self->parent(), true);  // the same place on screen
  self->Destroy(1.0f);
  return made;
}

void MyObjLoader::Awake() { obj = LoadInPlace(*this, obj_prefab); }

void KV_ObjLoader::Awake() {
  const engine::Vec2 s = world().screenSize();
  obj = LoadInPlace(*this, s.x > s.y ? obj_H : obj_S);
}

}  // namespace KV_Utility

// ---------------------------------------------------------------- older notch panels

float OlderNotchInset(engine::Vec2 screen, bool portrait) {
  // A side of 2340 gives 44 / 2340 = 0.0188, cut to 0.01.
  const float side = portrait ? screen.y : screen.x;
  return side > 0 ? std::trunc(44.f / side * 100.f) / 100.f : 0.f;
}

void FitOlderNotchPanel(engine::Node& panel, engine::World::ScreenOrientation o) {
  using Orientation = engine::World::ScreenOrientation;
  const engine::Vec2 screen = panel.world().screenSize();
  // Other shapes leave the panel's rectangle untouched, and the device's insets are not consulted
  // here.
  if (!KV_Utility::IsNotchScreen(screen)) return;
  const float inset = OlderNotchInset(screen, o == Orientation::Portrait);
  switch (o) {
    case Orientation::Portrait: KV_Utility::FillAnchors(panel, {0, 0}, {1, 1 - inset}); break;
    case Orientation::LandscapeLeft: KV_Utility::FillAnchors(panel, {inset, 0}, {1, 1}); break;
    case Orientation::LandscapeRight: KV_Utility::FillAnchors(panel, {0, 0}, {1 - inset, 1}); break;
  }
}

// This global panel tracks orientation and parent size but no insets, since its inset comes from
// the screen size alone.
void NotchPanel::Start() {
  fitted_ = world().orientation();
  fittedParent_ = node()->parent() ? node()->parent()->size : world().canvasSize();
  FitOlderNotchPanel(*node(), *fitted_);
}

void NotchPanel::Update() {
  const engine::Vec2 parent = node()->parent() ? node()->parent()->size : world().canvasSize();
  if (fitted_ == world().orientation() && parent == fittedParent_) return;
  fitted_ = world().orientation();
  fittedParent_ = parent;
  FitOlderNotchPanel(*node(), *fitted_);
}
