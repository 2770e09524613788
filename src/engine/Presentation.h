#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Input.h"

namespace engine {

// A picture drawn by the skin from its sprite name, tinted by color.
class Image : public Component {
 public:
  Image() : Component(Role::Image) {}
  explicit Image(std::string sprite_, Color c = Color::White())
      : Component(Role::Image), sprite(std::move(sprite_)), color(c) {}
  std::string sprite;  // empty: a plain rectangle in color
  Color color = Color::White();
  bool raycastTarget = true;
  // Horizontal fill from the left, 0..1 (bars).
  float fillAmount = 1;
  // The range of scales a coming pop will show it at, relative to its scale now: a hint to a
  // renderer that keeps one scaled or coloured copy per step, to make them ahead from a
  // preview. {0, 0}: none.
  Vec2 aheadScales{};
  void SetAlpha(float a) { color.a = a; }
  float alpha() const { return color.a; }
};

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

class Label : public Component {
 public:
  Label() : Component(Role::Label) {}
  explicit Label(std::string t, float size = 48, Color c = Color::Black())
      : Component(Role::Label), text(std::move(t)), fontSize(size), color(c) {}
  std::string text;
  float fontSize = 48;  // canvas units
  Color color = Color::Black();
  TextAlign align = TextAlign::Center;
  TextVAlign valign = TextVAlign::Middle;
  bool bold = false;
  bool wrap = true;
  // Shrinks the size down to minFontSize until the text fits its rect.
  bool shrinkToFit = false;
  float minFontSize = 16;
  bool raycastTarget = false;
  // As Image's: the range of scales a coming pop or flight will show it at.
  Vec2 aheadScales{};
  // Set by the text layout for languages where the system prefers bold.
  void SetAlpha(float a) { color.a = a; }
  float alpha() const { return color.a; }
};

// Alpha and touch rules for a whole subtree.
class CanvasGroup : public Component {
 public:
  CanvasGroup() : Component(Role::CanvasGroup) {}
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

// Restricts the drawing and hit testing of its children to its own rect.
class RectMask : public Component {
 public:
  RectMask() : Component(Role::RectMask) {}
};

// A clickable node. Needs a raycast target (an Image on the node or a child) to be hit.
class Button : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
 public:
  Event<> onClick;
  bool interactable = true;
  bool pressed() const { return pressed_; }
  // True when interactable and not inside a group that forbids interaction.
  bool IsInteractable() const;
  void OnPointerDown(const PointerEventData&) override;
  void OnPointerUp(const PointerEventData&) override;
  void OnPointerClick(const PointerEventData&) override;

 protected:
  void OnDisable() override { pressed_ = false; }

 private:
  bool pressed_ = false;
};

// A 0..1 bar: sets the fill of its fill image.
class Slider : public Component {
 public:
  Image* fill = nullptr;
  float value() const { return value_; }
  void SetValue(float v);

 private:
  float value_ = 0;
};

}  // namespace engine
