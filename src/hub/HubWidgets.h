#pragma once
#include <string>
#include <string_view>

#include "engine/Node.h"
#include "engine/Presentation.h"

// Small builders shared by the loading and hub scenes: every widget is a node with a name,
// a rect and one or two presentation components.
namespace hub_ui {

engine::Node* Box(engine::Node* parent, const char* name, engine::Vec2 pos, engine::Vec2 size);
engine::Image* Picture(engine::Node* parent, const char* name, const char* sprite, engine::Vec2 pos, engine::Vec2 size,
                       engine::Color tint = engine::Color::White());
// A label; with a key it follows the language of the table "Localization".
engine::Label* Text(engine::Node* parent, const char* name, engine::Vec2 pos, engine::Vec2 size, float fontSize,
                    engine::Color color, std::string_view key = {}, std::string_view literal = {});
// A sprite button; `key` (if any) becomes its localized caption "Text".
engine::Button* SpriteButton(engine::Node* parent, const char* name, const char* sprite, engine::Vec2 pos,
                             engine::Vec2 size, std::string_view key = {}, float fontSize = 52,
                             engine::Color textColor = engine::Color::White());
// A round button with an icon drawn on it.
engine::Button* IconButton(engine::Node* parent, const char* name, const char* backdrop, const char* icon,
                           engine::Vec2 pos, float diameter, float iconPart = 0.62f);
// A full-screen dimmed layer that swallows touches; the dialog's parts go under it.
engine::Node* Modal(engine::Node* parent, const char* name, engine::Vec2 canvasSize);
// A dialog panel with a ribbon title.
engine::Node* Dialog(engine::Node* parent, const char* name, engine::Vec2 pos, engine::Vec2 size, std::string_view titleKey);

}  // namespace hub_ui
