#pragma once
#include <string>

#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Presentation.h"
#include "ui/Kit.h"

// The game screens' builders call the kit in one order of arguments (size, then place with
// its depth); these are those thin forms.
namespace scenekit {

// The hub's banner stays up over the game screens at the bottom: a quarter of the width high in
// portrait, a fifth of the height in landscape. Nothing to tap goes under it.
inline float BannerStrip(engine::Vec2 canvas) { return canvas.x > canvas.y ? canvas.y / 5 : canvas.x / 4; }

inline kit::Rect At(engine::Vec2 size, engine::Vec3 pos) { return {.pos = pos.xy(), .size = size, .z = pos.z}; }

inline engine::Node* AddNode(engine::Node* parent, const char* name, engine::Vec2 size, engine::Vec3 pos = {}) {
  return kit::Panel(parent, name, At(size, pos));
}

inline engine::Image* AddImage(engine::Node* parent, const char* name, const std::string& sprite, engine::Vec2 size,
                               engine::Vec3 pos = {}, bool touchable = false) {
  return kit::Image(parent, name, At(size, pos), {.sprite = sprite, .touchable = touchable});
}

inline engine::Label* AddLabel(engine::Node* parent, const char* name, const std::string& text, engine::Vec2 size,
                               engine::Vec3 pos, float fontSize, engine::Color color, bool bold = true) {
  return kit::Label(parent, name, At(size, pos), text, {.size = fontSize, .color = color, .bold = bold});
}

inline engine::Button* AddButton(engine::Node* parent, const char* name, const std::string& sprite, engine::Vec2 size,
                                 engine::Vec3 pos) {
  return kit::Button(parent, name, At(size, pos), {.sprite = sprite});
}

}  // namespace scenekit
