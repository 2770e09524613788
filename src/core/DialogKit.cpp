/*
 * Builds the shared pieces of the dialogs from the art layer's sprites and colours and the
 * localization tables.
 */
#include "core/DialogKit.h"

#include <algorithm>

#include "art/Palette.h"
#include "art/SpriteNames.h"
#include "engine/Localization.h"

namespace kit {

engine::Color CaptionColor(std::string_view sprite, engine::Color onColoured) {
  return sprite == art::sprite::kBtnGrey ? art::palette::kInk : onColoured;
}

TextStyle Ink(float size, bool bold) { return {.size = size, .color = art::palette::kInk, .bold = bold}; }

std::string Text(std::string_view key, std::string_view english) {
  return engine::Localization::TextOr(key, english);
}

engine::Image* Backdrop(engine::Node* parent, const char* name, engine::Vec2 size, bool touchable) {
  return Image(parent, name, {.size = size}, {.sprite = art::sprite::kDimMask, .touchable = touchable});
}

engine::Node* DialogPanel(engine::Node* parent, const char* name, Rect at, DialogStyle style, engine::Label** title) {
  engine::Node* panel =
      Image(parent, name, at, {.sprite = art::sprite::kPanel, .touchable = style.touchable})->node();
  if (style.ribbon) {
    // The ribbon takes 78% of the panel's width, up to 700: a panel 800 wide gets 624, one 1000
    // wide gets 700.
    const engine::Vec2 ribbon{std::min(at.size.x * 0.78f, 700.f), 150};
    engine::Node* band =
        Image(panel, "Title", {.pos = {0, at.size.y * 0.5f - 10}, .size = ribbon}, {.sprite = art::sprite::kTitleRibbon})
            ->node();
    auto* label = Label(band, "Text", {.pos = {0, 12}, .size = {ribbon.x * 0.7f, 90}}, std::move(style.title),
                        {.size = 60, .color = art::palette::kTextLight, .bold = true, .minSize = 30});
    // Set only when there is a ribbon; otherwise the caller's pointer keeps its old value, so it
    // should be initialized before the call.
    if (title) *title = label;
  }
  return panel;
}

}  // namespace kit
