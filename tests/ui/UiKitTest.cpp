/*
 * Builds buttons, labels, images and dialog panels through the kit's factories in a world with a
 * single root node, then reads the resulting nodes and components back. Style fields go in and
 * component fields, child names, sizes and offsets are compared. No frame is stepped, so
 * everything checked must already be in place when the factory returns.
 */
#include <gtest/gtest.h>

#include "engine/World.h"
#include "core/DialogKit.h"
#include "ui/Kit.h"

namespace {

using engine::Node;
using engine::Vec2;

// The expected caption position and size are read only when hasCaption is true; the other row
// leaves them empty.
struct CaptionCase {
  const char* what;
  kit::ButtonStyle style;
  bool hasCaption;
  Vec2 captionPos, captionSize;
};

// The button is 400 x 200, so a captionPart of {0.5, 0.25} gives a 200 x 50 caption. The default
// row's 344 x 160 is 0.86 and 0.8 of the button. A captionSize is taken as it stands, and lift
// becomes the caption's y.
TEST(UiKitTest, ButtonCaptionTakesItsPartOrItsOwnSizeAndIsLeftOutWithoutText) {
  const CaptionCase cases[] = {
      {"no caption", {.sprite = "button/green"}, false, {}, {}},
      {"default part", {.sprite = "button/green", .caption = "OK"}, true, {0, 4}, {344, 160}},
      {"own part and lift",
       {.sprite = "button/green", .caption = "OK", .captionPart = {0.5f, 0.25f}, .lift = -10},
       true,
       {0, -10},
       {200, 50}},
      {"fixed size wins", {.sprite = "button/green", .caption = "OK", .captionSize = {280, 90}, .lift = 0}, true, {0, 0},
       {280, 90}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh world per row keeps an earlier okBtn out of the lookups.
    engine::World w;
    Node* root = w.CreateNode("root");
    auto* b = kit::Button(root, "okBtn", {.pos = {10, -20}, .size = {400, 200}}, c.style);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->node()->name, "okBtn");
    EXPECT_FLOAT_EQ(b->node()->localPosition.x, 10);
    EXPECT_FLOAT_EQ(b->node()->localPosition.y, -20);
    ASSERT_NE(b->node()->GetComponent<engine::Image>(), nullptr);
    EXPECT_TRUE(b->node()->GetComponent<engine::Image>()->raycastTarget) << "a button takes touches";
    Node* text = b->node()->Find("Text");
    ASSERT_EQ(text != nullptr, c.hasCaption);
    // Past the assertion above, a null text means this row expects no caption.
    if (!text) continue;
    EXPECT_FLOAT_EQ(text->localPosition.y, c.captionPos.y);
    EXPECT_FLOAT_EQ(text->size.x, c.captionSize.x);
    EXPECT_FLOAT_EQ(text->size.y, c.captionSize.y);
    auto* label = text->GetComponent<engine::Label>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "OK");
    EXPECT_TRUE(label->bold);
  }
}

TEST(UiKitTest, LabelAndImageCarryTheirStyle) {
  engine::World w;
  Node* root = w.CreateNode("root");
  auto* label = kit::Label(root, "tips", {.pos = {0, 30}, .size = {700, 90}, .z = 2}, "Hello",
                           {.size = 40, .bold = true, .wrap = false, .shrink = false, .minSize = 20,
                            .align = engine::TextAlign::Left});
  EXPECT_EQ(label->text, "Hello");
  EXPECT_FLOAT_EQ(label->fontSize, 40);
  EXPECT_TRUE(label->bold);
  EXPECT_FALSE(label->wrap);
  EXPECT_FALSE(label->shrinkToFit);
  EXPECT_FLOAT_EQ(label->minFontSize, 20);
  EXPECT_EQ(label->align, engine::TextAlign::Left);
  EXPECT_FLOAT_EQ(label->node()->localPosition.z, 2);

  auto* picture = kit::Image(root, "icon", {.size = {90, 90}}, {.sprite = "icon/star"});
  EXPECT_EQ(picture->sprite, "icon/star");
  EXPECT_FALSE(picture->raycastTarget) << "pictures let touches through unless asked";
  EXPECT_TRUE(kit::Image(root, "bg", {.size = {9, 9}}, {.sprite = "x", .touchable = true})->raycastTarget);
}

TEST(UiKitTest, DialogPanelWithRibbonHandsBackItsTitle) {
  engine::World w;
  Node* root = w.CreateNode("root");
  engine::Label* title = nullptr;
  Node* panel = kit::DialogPanel(root, "QuitPanel", {.size = {860, 600}}, {.ribbon = true, .title = "Quit?"}, &title);
  ASSERT_NE(title, nullptr);
  // The label handed back sits on the ribbon's Text child, not on the ribbon node itself.
  EXPECT_EQ(title->node(), panel->Find("Title")->Find("Text"));
  EXPECT_EQ(title->text, "Quit?");
  // 290 is half the panel's height of 600, less 10.
  EXPECT_FLOAT_EQ(panel->Find("Title")->localPosition.y, 290);  // on the panel's top edge

  // Without a ribbon in the style no Title node is made, and the title pointer can be left out.
  Node* plain = kit::DialogPanel(root, "Panel", {.size = {500, 500}}, {});
  EXPECT_EQ(plain->Find("Title"), nullptr);
}

}  // namespace
