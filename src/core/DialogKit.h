#pragma once
// The game's look on top of the UI kit: the dialog family (a dim backdrop, a cream panel with
// an optional title ribbon) and captions that read on secondary buttons. One place, so every
// dialog can share one style.
#include <string>
#include <string_view>

#include "ui/Kit.h"

namespace kit {

// A caption colour that reads on the sprite: dark ink on the light grey (secondary) button,
// `onColoured` on the others.
engine::Color CaptionColor(std::string_view sprite, engine::Color onColoured);

// Dialog body text: dark ink of the given size.
TextStyle Ink(float size, bool bold = false);
// The text of key in the current language, english where the tables have none.
std::string Text(std::string_view key, std::string_view english);

// The dialog family: a dim backdrop that swallows touches, and a panel with an optional
// ribbon title (its label "Text" is returned through title).
engine::Image* Backdrop(engine::Node* parent, const char* name, engine::Vec2 size, bool touchable = false);
struct DialogStyle {
  bool ribbon = false;  // a title ribbon "Title" across the top edge
  std::string title{};  // its text
  bool touchable = false;
};
engine::Node* DialogPanel(engine::Node* parent, const char* name, Rect at, DialogStyle style,
                          engine::Label** title = nullptr);

}  // namespace kit
