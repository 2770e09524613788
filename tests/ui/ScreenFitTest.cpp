// Fitting screen objects to phone shapes: the notch panel, backgrounds, the top mask, the
// gradient and the loaders.
#include <gtest/gtest.h>

#include "engine/Presentation.h"
#include "engine/World.h"
#include "ui/ScreenFit.h"

namespace {

using KV_Utility::NotchPanel;
constexpr float kDt = 1 / 60.f;

// A full-screen panel with a notch panel on it, in a world of the given screen.
struct Screen {
  engine::World w;
  engine::Node* panel;
  // The panel takes the full canvas size before the notch component is added, so any later
  // difference from the canvas comes from the fitting. The one step lets the component lay it out.
  Screen(int width, int height) {
    w.SetScreenSize(width, height);
    panel = w.CreateNode("SafePanel");
    panel->size = w.canvasSize();
    panel->AddComponent<NotchPanel>();
    w.Step(kDt);
  }
  // Both edge helpers assume that the node's position is its centre, so an edge lies half the size
  // away from it.
  float TopEdge() const { return panel->localPosition.y + panel->size.y / 2; }  // from the parent's centre
  float LeftEdge() const { return panel->localPosition.x - panel->size.x / 2; }
};

TEST(ScreenFit, NotchScreensAreLongerThanTwiceTheirWidth) {
  // The long side is compared with the short one whichever way the screen is held: 2340 / 1080 is
  // about 2.17 and counts, as does 2400 x 1080, while 2160 / 1080 is exactly 2 and doesn't.
  struct Case {
    int w, h;
    bool notch;
  } cases[] = {{1080, 2340, true}, {1080, 2160, false}, {1080, 1920, false}, {2400, 1080, true}, {1170, 2532, true}};
  for (auto c : cases) EXPECT_EQ(KV_Utility::IsNotchScreen({float(c.w), float(c.h)}), c.notch) << c.w << "x" << c.h;
}

TEST(ScreenFit, TheNotchPanelLeavesTheNotchEdgeAndFollowsARotationWithinAFrame) {
  Screen tall(1080, 2340);
  const float parentH = tall.w.canvasSize().y;
  // 6 % of the height is given up at the top only. Measured from the parent's centre the edge lies
  // at 0.94 - 0.5 = 0.44 of the height, and the width stays full.
  EXPECT_NEAR(tall.TopEdge(), parentH * 0.94f - parentH / 2, 0.5f);  // top edge at 94 %
  EXPECT_NEAR(tall.panel->size.x, tall.w.canvasSize().x, 0.5f);

  Screen plain(1080, 2160);  // exactly 2:1: nothing changes
  EXPECT_NEAR(plain.TopEdge(), plain.w.canvasSize().y / 2, 0.5f);

  tall.w.SetScreenSize(2340, 1080);  // turned to landscape-left
  tall.w.Step(kDt);
  const engine::Vec2 canvas = tall.w.canvasSize();
  // After the turn the 6 % strip moves to the left edge and the top gets its full extent back, so
  // the upright inset must not linger.
  EXPECT_NEAR(tall.LeftEdge(), canvas.x * 0.06f - canvas.x / 2, 0.5f);
  EXPECT_NEAR(tall.TopEdge(), canvas.y / 2, 0.5f);
}

TEST(ScreenFit, TheDevicesSafeAreaCountsOnAnyShape) {
  Screen s(1080, 1920);
  s.w.SetSafeArea({.top = 96});
  s.w.Step(kDt);
  // Insets are given in screen pixels but the panel is laid out in canvas units, so the 96 pixels
  // are scaled by canvas height over screen height. At 1080 x 1920 the long-screen rule doesn't
  // apply, which leaves the device's inset as the only cause.
  const float k = s.w.canvasSize().y / 1920;
  EXPECT_NEAR(s.TopEdge(), s.w.canvasSize().y / 2 - 96 * k, 0.5f);
}

TEST(ScreenFit, OlderNotchInsetIs44PixelsTruncatedToTwoDecimals) {
  EXPECT_FLOAT_EQ(OlderNotchInset({1080, 2340}, true), 0.01f);
  EXPECT_FLOAT_EQ(OlderNotchInset({2340, 1080}, false), 0.01f);
  EXPECT_FLOAT_EQ(OlderNotchInset({1080, 2160}, true), 0.02f);
}

TEST(ScreenFit, BackgroundsCoverTheCanvasWithoutDistortion) {
  engine::World w;
  engine::Node* canvas = w.CreateNode("Canvas");
  canvas->size = {1080, 1920};
  struct Case {
    // The image is scaled evenly by the larger of the two canvas ratios, so it covers both axes
    // and overflows one. For 1000 x 1500 the ratios are 1.08 and 1.28, giving 1280 x 1920; for
    // 1000 x 3000 they are 1.08 and 0.64, giving 1080 x 3240.
    float imgW, imgH, w, h;
  } cases[] = {{1000, 1500, 1280, 1920}, {2000, 1000, 3840, 1920}, {1080, 1920, 1080, 1920}, {1000, 3000, 1080, 3240}};
  for (auto c : cases) {
    engine::Node* bg = canvas->CreateChild("bg");
    auto* r = bg->AddComponent<KV_Utility::BGResize>();
    r->imgW = c.imgW, r->imgH = c.imgH;
    w.Step(kDt);
    EXPECT_NEAR(bg->size.x, c.w, 0.01f) << c.imgW << "x" << c.imgH;
    EXPECT_NEAR(bg->size.y, c.h, 0.01f) << c.imgW << "x" << c.imgH;
  }
}

TEST(ScreenFit, TheTopMaskFadesWithTheContent) {
  engine::World w;
  engine::Node* content = w.CreateNode("content");
  engine::Node* mask = w.CreateNode("mask");
  auto* img = mask->AddComponent<engine::Image>("white");
  auto* m = mask->AddComponent<KV_Utility::TopMask>();
  m->content = content;
  w.Step(kDt);
  struct Case {
    // The alpha is y / 150 cut toward zero to two decimals: 200 gives 1.33, -10 gives -0.06 and 1
    // gives 0. The stored value keeps going past 0 and 1; only the image's colour is clamped to
    // that range.
    float y, alpha, shown;
  } cases[] = {{75, 0.5f, 0.5f}, {200, 1.33f, 1}, {-10, -0.06f, 0}, {1, 0, 0}};
  for (auto c : cases) {
    content->localPosition.y = c.y;
    m->OnChangeAlpha();
    EXPECT_FLOAT_EQ(m->colorAlpha, c.alpha) << c.y;
    EXPECT_FLOAT_EQ(img->color.a, c.shown) << c.y;
  }
}

TEST(ScreenFit, TheGradientTurnsFiveDegreesAStepAndWraps) {
  float r = -180;
  // 71 steps of 5 degrees add 355, taking -180 to 175. The next step would reach 180, which is the
  // same angle as -180, so it wraps.
  for (int i = 0; i < 71; ++i) r = KV_Utility::GradientAni::NextRotation(r);
  EXPECT_FLOAT_EQ(r, 175);
  EXPECT_FLOAT_EQ(KV_Utility::GradientAni::NextRotation(r), -180);  // 180 wraps back
  engine::World w;
  engine::Node* n = w.CreateNode("g");
  auto* g = n->AddComponent<KV_Utility::UIGradient>();
  n->AddComponent<KV_Utility::GradientAni>();
  for (int i = 0; i < 60; ++i) w.Step(kDt);  // 1 s: one step a frame at most
  EXPECT_GT(g->rotation, -180);
  // A hidden node must not animate, so the rotation read now has to be unchanged ten frames later.
  n->SetActive(false);
  const float held = g->rotation;
  for (int i = 0; i < 10; ++i) w.Step(kDt);
  EXPECT_FLOAT_EQ(g->rotation, held);
}

TEST(ScreenFit, TheShapeLoaderPlacesItsTemplateAndGoes) {
  for (bool wide : {true, false}) {
    engine::World w;
    w.SetScreenSize(wide ? 1920 : 1080, wide ? 1080 : 1920);
    engine::Node* screen = w.CreateNode("Screen");
    engine::Node* slot = screen->CreateChild("loader");
    slot->localPosition = {100, 50, 0};
    // Hidden while it is set up, because the loader does its work on activation and needs both
    // templates by then. No frame is stepped before the result is checked, so the object must
    // exist as soon as the slot is shown.
    slot->SetActive(false);
    auto* loader = slot->AddComponent<KV_Utility::KV_ObjLoader>();
    loader->obj_H = {"landscapeLayout", [](engine::Node&) {}};
    loader->obj_S = {"portraitLayout", [](engine::Node&) {}};
    slot->SetActive(true);
    ASSERT_NE(loader->obj, nullptr);
    EXPECT_EQ(loader->obj->name, wide ? "landscapeLayout" : "portraitLayout");
    // The loaded object becomes a sibling of the loader, not its child, so it survives when the
    // loader's own node is removed.
    EXPECT_EQ(loader->obj->parent(), screen);
    EXPECT_NEAR(loader->obj->localPosition.x, 100, 0.01f);
    // 70 frames are about 1.17 s, which leaves a margin past the 1 s lifetime.
    for (int i = 0; i < 70; ++i) w.Step(kDt);
    EXPECT_EQ(w.FindPath("Screen/loader", false), nullptr);  // gone after 1 s
    EXPECT_NE(w.FindPath("Screen/" + std::string(wide ? "landscapeLayout" : "portraitLayout"), false), nullptr);
  }
}

}  // namespace
