/*
 * Builds widgets as named nodes with image, label and button components on them. Box makes the
 * bare node and the other builders add to it. A caption with a key goes through Text to
 * LocalizedText, which fills it in. Modal and Dialog return the node that the caller hangs its own
 * parts under.
 */
#include "hub/HubWidgets.h"

#include "ui/UiBuild.h"

#include "art/Palette.h"
#include "art/SpriteNames.h"
#include "hub/LocalizedText.h"

namespace hub_ui {

engine::Node* Box(engine::Node* parent, const char* name, engine::Vec2 pos, engine::Vec2 size) {
  return ui::Box(parent, name, pos, size);
}

engine::Image* Picture(engine::Node* parent, const char* name, const char* sprite, engine::Vec2 pos, engine::Vec2 size,
                       engine::Color tint) {
  auto* img = Box(parent, name, pos, size)->AddComponent<engine::Image>(sprite, tint);
  // Pictures let touches through, so an icon does not block the button under it; Modal switches
  // this back on for its mask.
  img->raycastTarget = false;
  return img;
}

engine::Label* Text(engine::Node* parent, const char* name, engine::Vec2 pos, engine::Vec2 size, float fontSize,
                    engine::Color color, std::string_view key, std::string_view literal) {
  auto* label = Box(parent, name, pos, size)->AddComponent<engine::Label>(std::string(literal), fontSize, color);
  label->shrinkToFit = true;
  label->minFontSize = fontSize * 0.5f;
  // A key wins over the literal, since Bind writes the looked-up text at once.
  if (!key.empty()) LocalizedText::Bind(label, key);
  return label;
}

engine::Button* SpriteButton(engine::Node* parent, const char* name, const char* sprite, engine::Vec2 pos,
                             engine::Vec2 size, std::string_view key, float fontSize, engine::Color textColor) {
  engine::Node* n = Box(parent, name, pos, size);
  n->AddComponent<engine::Image>(sprite);
  auto* button = n->AddComponent<engine::Button>();
  if (!key.empty()) {
    // For a 440 x 150 button the caption gets 378 x 105, lifted 6 above the middle.
    auto* label = Text(n, "Text", {0, size.y * 0.04f}, {size.x * 0.86f, size.y * 0.7f}, fontSize, textColor, key);
    label->bold = true;
  }
  return button;
}

engine::Button* IconButton(engine::Node* parent, const char* name, const char* backdrop, const char* icon,
                           engine::Vec2 pos, float diameter, float iconPart) {
  engine::Node* n = Box(parent, name, pos, {diameter, diameter});
  n->AddComponent<engine::Image>(backdrop);
  auto* button = n->AddComponent<engine::Button>();
  Picture(n, "Icon", icon, {0, diameter * 0.03f}, {diameter * iconPart, diameter * iconPart});
  return button;
}

engine::Node* Modal(engine::Node* parent, const char* name, engine::Vec2 canvasSize) {
  engine::Node* n = Box(parent, name, {0, 0}, canvasSize);
  Picture(n, "Mask", art::sprite::kDimMask, {0, 0}, canvasSize)->raycastTarget = true;
  return n;
}

engine::Node* Dialog(engine::Node* parent, const char* name, engine::Vec2 pos, engine::Vec2 size, std::string_view titleKey) {
  engine::Node* panel = Box(parent, name, pos, size);
  panel->AddComponent<engine::Image>(art::sprite::kPanel)->raycastTarget = true;
  // The ribbon stops growing at 700: a panel 800 wide gives 624, one 900 wide gives 702 and so
  // 700.
  const engine::Vec2 ribbon{std::min(size.x * 0.78f, 700.f), 150};
  // The ribbon's middle sits 10 below the panel's top edge, so 65 of its 150 stand above the
  // panel.
  engine::Node* title = Picture(panel, "Title", art::sprite::kTitleRibbon, {0, size.y * 0.5f - 10}, ribbon)->node();
  auto* label = Text(title, "Text", {0, 12}, {ribbon.x * 0.7f, 90}, 60, art::palette::kTextLight, titleKey);
  label->bold = true;
  return panel;
}

}  // namespace hub_ui
