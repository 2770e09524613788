#pragma once
// Components that fit screen objects to phones of different shapes: a panel kept clear of the
// camera notch, a background that covers its canvas without distortion, a top mask that fades
// in as content scrolls, a gradient that turns, and loaders that place a template by the
// screen's shape.
#include <functional>
#include <optional>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/World.h"

namespace KV_Utility {

// The longer side is more than twice the shorter (exactly 2:1 is not a notch screen).
bool IsNotchScreen(engine::Vec2 screen);

// Makes `panel` fill the part of its parent between two anchor corners (fractions of the
// parent, lower-left and upper-right), with no edge offsets.
void FillAnchors(engine::Node& panel, engine::Vec2 lowerLeft, engine::Vec2 upperRight);

// Pulls its panel away from the edge that holds the notch. The inset is `offsetValue` of the
// parent on a notch screen, and never less than the device's safe-area inset on that edge.
class NotchPanel : public engine::Component {
 public:
  float offsetValue = 0.06f;
  int offsetSize = 80;  // kept with the panel; the fitting does not use it
  engine::World::ScreenOrientation curOrientation = engine::World::ScreenOrientation::Portrait;

  void FitNotchScreen();

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Vec2 fittedParent_{};
  engine::World::SafeArea fittedInsets_{};
};

// Scales its background so that it covers `canvas` without distortion (only the size changes).
class BGResize : public engine::Component {
 public:
  engine::Node* canvas = nullptr;  // the rectangle to cover; the parent when unset
  float canvasW = 0, canvasH = 0;
  float imgW = 0, imgH = 0;  // the picture's pixel size (design data)

  void ResizeBG();

 protected:
  void Start() override;
};

// Fades its picture in as the scrolled `content` moves up: alpha = y / 150, two decimals.
class TopMask : public engine::Component {
 public:
  engine::Node* content = nullptr;
  engine::Image* image = nullptr;
  float colorAlpha = 0;

  void OnChangeAlpha();

 protected:
  void Awake() override;
};

// A two-colour gradient drawn under its node's picture; `rotation` in degrees.
class UIGradient : public engine::Component {
 public:
  float rotation = -180;
};

// Turns its gradient 5 degrees every 0.01 s while enabled, wrapping from 180 to -180.
class GradientAni : public engine::Component {
 public:
  UIGradient* uIGradient = nullptr;
  static float NextRotation(float degrees);

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  engine::Routine Turn();
};

// Stands in a screen for an object made from a template: makes it under itself, moves it to
// its own parent (it keeps its place on screen) and removes itself 1 s later.
class MyObjLoader : public engine::Component {
 public:
  engine::Prefab obj_prefab;
  engine::Node* obj = nullptr;

 protected:
  void Awake() override;
};

// The same, with the template chosen by the screen's shape: `obj_H` when wider than tall,
// `obj_S` otherwise (a square screen too).
class KV_ObjLoader : public engine::Component {
 public:
  engine::Prefab obj_H, obj_S;
  engine::Node* obj = nullptr;

 protected:
  void Awake() override;
};

// What a notch panel keeps clear of its parent now, as parts of it: the top edge in portrait,
// the left or the right edge held sideways (the others are 0).
struct NotchParts {
  float top = 0, left = 0, right = 0;
};
NotchParts NotchPartsNow(const engine::World& world, float offsetValue = 0.06f);

// A full-size panel under `parent` kept clear of the notch: top bars go inside it, anchored to
// its top edge.
engine::Node* AddSafeArea(engine::Node* parent);
// Fits every notch panel under `root` now: a layout that has just resized their parents calls
// it, so the bars inside them are right in this frame, not the next.
void RefitNotchPanels(engine::Node& root);
// The inset a notch panel gives a portrait screen's top edge now, in canvas units.
float TopInset(const engine::World& world, float offsetValue = 0.06f);

// The part of the canvas a notch panel leaves now, in canvas units from the canvas's centre
// (y up): the notch's edge moves in, the others stay at the canvas's edges.
struct SafeBox {
  engine::Vec2 min, max;
  engine::Vec2 size() const { return max - min; }
  engine::Vec2 centre() const { return (min + max) * 0.5f; }
};
SafeBox SafeRect(const engine::World& world);
// The safe area less a strip of `bottom` canvas units at the bottom (a banner).
SafeBox SafeRectAbove(const engine::World& world, float bottom);

// Centres a dialog's panel in `box` (canvas units from the canvas's centre) and scales it down
// until what it draws (itself and its children: a ribbon stands out above it) fits with
// `margin` around; never up. The panel's parent sits at `parentAt` on the canvas.
void FitPanelInto(engine::Node& panel, const SafeBox& box, float margin, engine::Vec2 parentAt = {});

// Lays its screen out for the screen's shape with the loaders' rule (`obj_H` when wider than
// tall, else `obj_S`), once when asked and again within the frame the canvas or the insets
// change, so a rotation refits the screen without building it again.
class ShapeLayout : public engine::Component {
 public:
  std::function<void(engine::Node& screen)> obj_H, obj_S;
  void Fit();

 protected:
  void Update() override;

 private:
  engine::Vec2 laidCanvas_{};
  engine::World::SafeArea laidInsets_{};
};

// Loads `prefab` under `loader`'s node and moves it to the loader's parent.
engine::Node* LoadInPlace(engine::Component& loader, const engine::Prefab& prefab);

}  // namespace KV_Utility

// The older notch panels: the inset is 44 pixels of the screen's height (portrait) or width
// (landscape), truncated to two decimals, and only the notch's anchor moves.
float OlderNotchInset(engine::Vec2 screen, bool portrait);
void FitOlderNotchPanel(engine::Node& panel, engine::World::ScreenOrientation o);

class NotchPanel : public engine::Component {
 protected:
  void Start() override;
  void Update() override;

 private:
  std::optional<engine::World::ScreenOrientation> fitted_;
  engine::Vec2 fittedParent_{};
};

namespace TolvSDK {
class NotchPanel : public ::NotchPanel {};
}  // namespace TolvSDK

class BGResize : public KV_Utility::BGResize {};
