#pragma once
// The hub's look on top of the UI kit, shared by the screens shown inside the hub (the Number
// Riddle's): its texts shrink to half their size at most, its captions follow the language of
// the table "Localization".
#include <string_view>

#include "core/LocalizedText.h"
#include "core/DialogKit.h"
#include "ui/Kit.h"

namespace hub_style {

inline kit::TextStyle Text(float size, engine::Color color, bool bold = false) {
  return {.size = size, .color = color, .bold = bold, .minSize = size * 0.5f};
}

// A sprite button of that size; captions sit a little above the middle.
inline kit::ButtonStyle Button(const char* sprite, engine::Vec2 size, float fontSize = 52,
                               engine::Color color = engine::Color::White()) {
  return {.sprite = sprite, .captionStyle = Text(fontSize, color, true), .captionPart = {0.86f, 0.7f}, .lift = size.y * 0.04f};
}

inline engine::Label* Keyed(engine::Label* label, std::string_view key) {
  LocalizedText::Bind(label, key);
  return label;
}

// A hub button with its caption bound to key.
inline engine::Button* KeyedButton(engine::Node* parent, const char* name, kit::Rect at, const char* sprite,
                                   std::string_view key, float fontSize = 52) {
  const kit::ButtonStyle style = Button(sprite, at.size, fontSize);
  engine::Button* button = kit::Button(parent, name, at, style);
  Keyed(kit::Caption(button, "", style), key);
  return button;
}

// A full-screen layer that swallows touches, with a ribbon-titled dialog panel under it.
inline engine::Node* Modal(engine::Node* parent, const char* name, engine::Vec2 cover) {
  engine::Node* n = kit::Panel(parent, name, {.size = cover});
  kit::Backdrop(n, "Mask", cover, true);
  return n;
}

inline engine::Node* Dialog(engine::Node* parent, const char* name, kit::Rect at, std::string_view titleKey) {
  engine::Label* title = nullptr;
  engine::Node* panel = kit::DialogPanel(parent, name, at, {.ribbon = true, .touchable = true}, &title);
  Keyed(title, titleKey);
  return panel;
}

}  // namespace hub_style
