#pragma once
// The one way screen builders make nodes. Every call takes the parent, the node's name, where
// it sits and a small struct of options, and hands back the component it added (its node()
// is the new node):
//   kit::Image(bar, "Diamond", {.pos = {-145, 2}, .size = {96, 96}}, {.sprite = sprite::kDiamond});
//   kit::Button(panel, "okBtn", {.pos = {0, -200}, .size = {340, 136}},
//               {.sprite = sprite::kBtnGreen, .caption = "OK"});
#include <string>
#include <string_view>

#include "engine/Node.h"
#include "engine/Presentation.h"

namespace kit {

// A node's place: position from the parent's pivot (z for depth), and size.
struct Rect {
  engine::Vec2 pos{};
  engine::Vec2 size{};
  float z = 0;
};

struct ImageStyle {
  std::string sprite{};  // empty: a plain rectangle in tint
  engine::Color tint = engine::Color::White();
  bool touchable = false;  // takes touches (backdrops, panels)
};

struct TextStyle {
  float size = 48;
  engine::Color color = engine::Color::Black();
  bool bold = false;
  bool wrap = true;
  bool shrink = true;     // shrinks down to minSize until the text fits
  float minSize = 16;
  engine::TextAlign align = engine::TextAlign::Center;
};

// A button's caption is a child "Text" of captionSize (when set) or this part of the button,
// raised by lift.
struct ButtonStyle {
  std::string sprite{};
  std::string caption{};  // empty: no caption node
  TextStyle captionStyle{.size = 52, .color = engine::Color::White(), .bold = true};
  engine::Vec2 captionPart{0.86f, 0.8f};
  engine::Vec2 captionSize{};
  float lift = 4;
};

// The child that draws a widened button's picture.
inline constexpr const char* kFaceName = "Face";

// A plain node: a container or a place for a controller.
engine::Node* Panel(engine::Node* parent, const char* name, Rect at);
engine::Image* Image(engine::Node* parent, const char* name, Rect at, ImageStyle style);
engine::Label* Label(engine::Node* parent, const char* name, Rect at, std::string text, TextStyle style);
engine::Button* Button(engine::Node* parent, const char* name, Rect at, ButtonStyle style);
// Adds the caption "Text" to a button made without one (for captions bound to a key later).
engine::Label* Caption(engine::Button* button, std::string text, const ButtonStyle& style);
// A round button with an icon "Icon" drawn on iconPart of its diameter.
engine::Button* IconButton(engine::Node* parent, const char* name, engine::Vec2 pos, float diameter,
                           const char* backdrop, const char* icon, float iconPart = 0.62f);
// Grows a button's touch area to at least `minSize` (a finger's width) around its centre; its
// picture keeps its size, drawn by a child "Face".
void WidenTouchArea(engine::Button* button, engine::Vec2 minSize);

// The dialog family and the game's look for it are in core/DialogKit.h.

}  // namespace kit
