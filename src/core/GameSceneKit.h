#pragma once
#include <string>

#include "art/Palette.h"
#include "art/SpriteNames.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Presentation.h"
#include "engine/World.h"
#include "ui/Kit.h"

// The game screens' builders call the kit in one order of arguments (size, then place with
// its depth); these are those thin forms.
namespace scenekit {

// The short names a screen builder writes everywhere; its file says `using namespace scenekit::names;`.
namespace names {
using engine::Color;
using engine::Node;
using engine::Vec2;
using engine::Vec3;
namespace sprite = art::sprite;
namespace pal = art::palette;
}  // namespace names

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

// A screen's root node over the whole canvas, its background picture first.
inline engine::Node* AddCanvas(engine::World& world, const char* name, const std::string& background) {
  engine::Node* canvas = world.CreateNode(name);
  canvas->size = world.canvasSize();
  AddImage(canvas, "Background", background, canvas->size);
  return canvas;
}

// The question a game asks of a game left unfinished, on the dialog's panel under its title:
// the body and the Continue and New Game buttons. The back key leaves through `back`; the game
// stays kept.
struct SavedGameButtons {
  engine::Button* continueBtn = nullptr;
  engine::Button* newGameBtn = nullptr;
};
SavedGameButtons AddSavedGameQuestion(engine::Node* dialog, engine::Button* back);

}  // namespace scenekit
