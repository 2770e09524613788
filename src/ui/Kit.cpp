#include "ui/Kit.h"

#include <algorithm>

#include <utility>


namespace kit {

engine::Node* Panel(engine::Node* parent, const char* name, Rect at) {
  engine::Node* n = parent->CreateChild(name);
  n->localPosition = {at.pos.x, at.pos.y, at.z};
  n->size = at.size;
  return n;
}

engine::Image* Image(engine::Node* parent, const char* name, Rect at, ImageStyle style) {
  auto* img = Panel(parent, name, at)->AddComponent<engine::Image>(std::move(style.sprite), style.tint);
  img->raycastTarget = style.touchable;
  return img;
}

engine::Label* Label(engine::Node* parent, const char* name, Rect at, std::string text, TextStyle style) {
  auto* label = Panel(parent, name, at)->AddComponent<engine::Label>(std::move(text), style.size, style.color);
  label->bold = style.bold;
  label->wrap = style.wrap;
  label->shrinkToFit = style.shrink;
  label->minFontSize = style.minSize;
  label->align = style.align;
  return label;
}

engine::Label* Caption(engine::Button* button, std::string text, const ButtonStyle& style) {
  const engine::Vec2 size = button->node()->size;
  // Only captionSize.x decides: when it is positive, both its sides are used. Otherwise a 340 by
  // 136 button with the default part gets a caption box of 292.4 by 108.8.
  const engine::Vec2 part = style.captionSize.x > 0 ? style.captionSize
                                                    : engine::Vec2{size.x * style.captionPart.x, size.y * style.captionPart.y};
  return Label(button->node(), "Text", {.pos = {0, style.lift}, .size = part}, std::move(text), style.captionStyle);
}

engine::Button* Button(engine::Node* parent, const char* name, Rect at, ButtonStyle style) {
  engine::Node* n = Panel(parent, name, at);
  // Added directly rather than through kit::Image, so the picture sits on the button's own node
  // and not on a child.
  n->AddComponent<engine::Image>(style.sprite);
  auto* button = n->AddComponent<engine::Button>();
  // The caption can be moved out while style is passed too, because Caption reads only the sizes,
  // lift and captionStyle from it.
  if (!style.caption.empty()) Caption(button, std::move(style.caption), style);
  return button;
}

engine::Button* IconButton(engine::Node* parent, const char* name, engine::Vec2 pos, float diameter,
                           const char* backdrop, const char* icon, float iconPart) {
  auto* button = Button(parent, name, {.pos = pos, .size = {diameter, diameter}}, {.sprite = backdrop});
  // The icon is raised by 3% of the diameter: a diameter of 100 gives an offset of 3 and, at the
  // default part, a 62 by 62 icon.
  Image(button->node(), "Icon", {.pos = {0, diameter * 0.03f}, .size = {diameter * iconPart, diameter * iconPart}},
        {.sprite = icon});
  return button;
}

void WidenTouchArea(engine::Button* button, engine::Vec2 minSize) {
  engine::Node* n = button->node();
  const engine::Vec2 old = n->size;
  if (old.x >= minSize.x && old.y >= minSize.y) return;
  if (auto* img = n->GetComponent<engine::Image>()) {
    engine::Node* face = n->CreateChild(kFaceName);
    face->size = old;
    face->SetAsFirstSibling();
    face->AddComponent<engine::Image>(img->sprite, img->color)->raycastTarget = false;
    img->color = engine::Color::Clear();  // still takes the touch
  }
  n->size = {std::max(old.x, minSize.x), std::max(old.y, minSize.y)};
}

}  // namespace kit
