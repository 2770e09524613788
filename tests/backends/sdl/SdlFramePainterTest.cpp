// Partial repaints: after a change, the pixels of a region repaint must equal a whole repaint
// of the new frame everywhere on the target, and big or structural changes repaint it all.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <functional>
#include <string>

#include "art/SpriteNames.h"
#include "backends/sdl/FramePainter.h"
#include "backends/sdl/Renderer.h"
#include "engine/Presentation.h"
#include "engine/World.h"
#include "SoftTarget.h"

namespace {

using engine::Color;
using engine::Image;
using engine::Label;
using engine::Node;

// 300 x 480 for a 1080 x 1920 canvas: 15 px letterbox bars on both sides.
struct Target : sdl_test::SoftTarget {
  Target() : SoftTarget(300, 480) {}
};

// A game screen in small: opaque backdrop and board, a masked panel whose children overflow
// it, a timer on a panel with a rotated flag and a translucent square over it, a button and
// a progress bar.
struct Screen {
  engine::World w;
  Node *bg, *flag, *button, *maskedLabel;
  Image *bgImage, *maskedCell, *bar;
  Label* timer;
  Screen() {
    w.SetScreenSize(270, 480);
    // Short of the canvas edges, so the list's background shows around it.
    bg = Add("bg", nullptr, w.canvasSize() - engine::Vec2{40, 40}, {0, 0});
    bgImage = bg->AddComponent<Image>(art::sprite::kHubBackground);
    auto* board = Add("board", nullptr, {1000, 1000}, {0, -150});
    board->AddComponent<Image>(art::sprite::kMineBoard);
    for (int i = 0; i < 3; ++i) Add("cell", board, {120, 120}, {-150.f + 150 * i, 0})->AddComponent<Image>(art::sprite::kMineCovered);
    auto* mask = Add("mask", nullptr, {600, 260}, {0, 520});
    mask->AddComponent<Image>(art::sprite::kPanelDark);
    mask->AddComponent<engine::RectMask>();
    maskedCell = Add("maskedCell", mask, {800, 120}, {0, 40})->AddComponent<Image>(art::sprite::kBtnBlue);
    maskedLabel = Add("maskedLabel", mask, {900, 100}, {0, -70});
    maskedLabel->AddComponent<Label>("A label wider than its mask", 70, Color::White())->wrap = false;
    Add("timerPanel", nullptr, {420, 150}, {0, 830})->AddComponent<Image>(art::sprite::kPanel);
    auto* t = Add("timer", nullptr, {400, 130}, {0, 830});
    timer = t->AddComponent<Label>("00:03", 90, Color::Hex(0x203040));
    timer->bold = true;
    flag = Add("flag", nullptr, {140, 140}, {150, 830});
    flag->rotation = 30;
    flag->AddComponent<Image>(art::sprite::kFlag);
    Add("glass", nullptr, {120, 120}, {-160, 830})->AddComponent<Image>(art::sprite::kWhite, Color{1, 1, 1, 0.4f});
    button = Add("button", nullptr, {500, 160}, {0, -830});
    button->AddComponent<Image>(art::sprite::kBtnGreen);
    bar = Add("bar", nullptr, {600, 50}, {0, -700})->AddComponent<Image>(art::sprite::kProgressFill);
    bar->fillAmount = 0.5f;
    w.Step(1 / 60.f);
  }
  Node* Add(const std::string& name, Node* parent, engine::Vec2 size, engine::Vec2 pos) {
    Node* n = w.CreateNode(name, parent);
    n->size = size;
    n->localPosition = {pos.x, pos.y, 0};
    return n;
  }
};

// The first pixel that differs between the targets outside all the regions, or "".
std::string FirstChangeOutside(const Target& painted, const Target& before, const std::vector<SDL_Rect>& rects) {
  for (int y = 0; y < painted.s->h; ++y)
    for (int x = 0; x < painted.s->w; ++x) {
      const SDL_Point p{x, y};
      const bool inside = std::any_of(rects.begin(), rects.end(), [&](const SDL_Rect& r) { return SDL_PointInRect(&p, &r); });
      if (!inside && painted.At(x, y) != before.At(x, y)) return "pixel " + std::to_string(x) + "," + std::to_string(y);
    }
  return "";
}

bool IsWhole(const std::vector<SDL_Rect>& rects) {
  return rects.size() == 1 && rects[0].x == 0 && rects[0].y == 0 && rects[0].w == 300 && rects[0].h == 480;
}

struct Change {
  const char* name;
  std::function<void(Screen&)> apply;
  bool fresh;  // a renderer without the old frame paints it the same (no scale history involved)
};

}  // namespace

TEST(FramePainter, PartialRepaintEqualsWholeRepaint) {
  const Change changes[] = {
      {"timer ticks (under a rotated flag)", [](Screen& s) { s.timer->text = "00:04"; }, true},
      {"masked cell recolours", [](Screen& s) { s.maskedCell->color = Color::Hex(0xFF8000); }, true},
      {"masked label moves", [](Screen& s) { s.maskedLabel->localPosition.x += 40; }, true},
      {"flag turns", [](Screen& s) { s.flag->rotation = 41; }, true},
      {"bar fills", [](Screen& s) { s.bar->fillAmount = 0.7f; }, true},
      // Mid-tween the button is drawn from its rest-size texture, scaled.
      {"button swells", [](Screen& s) { s.button->localScale = {1.15f, 1.15f, 1}; }, false},
      // Items come and go without a whole repaint: over others, under others, from a mask.
      {"a node appears", [](Screen& s) { s.Add("new", nullptr, {100, 100}, {0, 0})->AddComponent<Image>(art::sprite::kStar); }, true},
      {"the rotated flag goes", [](Screen& s) { s.flag->Destroy(); }, true},
      {"the masked cell goes", [](Screen& s) { s.maskedCell->node()->SetActive(false); }, true},
      {"a node appears under the timer",
       [](Screen& s) {
         Node* n = s.Add("under", nullptr, {200, 90}, {0, 830});
         n->AddComponent<Image>(art::sprite::kBtnBlue);
         n->SetSiblingIndex(s.timer->node()->GetSiblingIndex());
       },
       true},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    Screen sc;
    Target painted, whole;
    backends::sdl::Renderer pr(painted.r), wr(whole.r);
    backends::sdl::FramePainter painter(pr);
    ASSERT_TRUE(IsWhole(painter.Paint(sc.w.CollectDrawList())));
    wr.Render(sc.w.CollectDrawList());
    ASSERT_EQ(painted.DifferentPixels(whole), 0);
    Target before;
    SDL_BlitSurface(whole.s, nullptr, before.s, nullptr);

    c.apply(sc);
    sc.w.Step(1 / 60.f);
    const auto list = sc.w.CollectDrawList();
    auto rects = painter.Paint(list);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_TRUE(painter.lastWasPartial());
    EXPECT_LT(rects[0].w * rects[0].h, 300 * 480 * backends::sdl::FramePainter::kMaxPartialShare);
    wr.Render(list);
    EXPECT_GT(whole.DifferentPixels(before), 0) << "the change shows";
    EXPECT_EQ(painted.DifferentPixels(whole), 0);
    if (c.fresh) {
      Target fresh;
      backends::sdl::Renderer fr(fresh.r);
      fr.Render(list);
      EXPECT_EQ(painted.DifferentPixels(fresh), 0);
    }
    // Only the reported region changed on the painted target.
    EXPECT_EQ(FirstChangeOutside(painted, before, rects), "");
  }
}

// Changes far apart in one frame (the timer at the top, a bar or a button at the bottom):
// two regions, not one box over the whole screen, and still the pixels of a whole repaint.
TEST(FramePainter, ChangesFarApartAreRepaintedAsSeparateRegions) {
  const Change changes[] = {
      {"the timer and the bar", [](Screen& s) { s.timer->text = "00:09", s.bar->fillAmount = 0.8f; }, true},
      {"the timer and the button", [](Screen& s) { s.timer->text = "00:04", s.button->localPosition.x = 30; }, true},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    Screen sc;
    Target painted, whole;
    backends::sdl::Renderer pr(painted.r), wr(whole.r);
    backends::sdl::FramePainter painter(pr);
    painter.Paint(sc.w.CollectDrawList());
    wr.Render(sc.w.CollectDrawList());
    Target before;
    SDL_BlitSurface(whole.s, nullptr, before.s, nullptr);
    c.apply(sc);
    sc.w.Step(1 / 60.f);
    const auto list = sc.w.CollectDrawList();
    const auto rects = painter.Paint(list);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_TRUE(painter.lastWasPartial());
    EXPECT_FALSE(SDL_HasIntersection(&rects[0], &rects[1]));
    wr.Render(list);
    EXPECT_EQ(painted.DifferentPixels(whole), 0);
    EXPECT_EQ(FirstChangeOutside(painted, before, rects), "");
  }
}

// Mid-tween a sprite is blitted from its rest-size texture; the frame after it holds still
// paints it at its own size, which a partial repaint must not leave out.
TEST(FramePainter, ASpriteThatStopsScalingIsRepaintedSharp) {
  Screen sc;
  Target painted, whole;
  backends::sdl::Renderer pr(painted.r), wr(whole.r);
  backends::sdl::FramePainter painter(pr);
  auto frame = [&] {
    sc.w.Step(1 / 60.f);
    auto list = sc.w.CollectDrawList();
    painter.Paint(list);
    wr.Render(list);
  };
  frame();
  sc.button->localScale = {1.15f, 1.15f, 1};
  frame();
  sc.bar->fillAmount = 0.7f;  // the button's own fields stay as they were
  frame();
  EXPECT_TRUE(painter.lastWasPartial());
  EXPECT_EQ(painted.DifferentPixels(whole), 0);
}

TEST(FramePainter, RepaintsWholeOrNothingWhenAPartDoesNotFit) {
  const Change cases[] = {
      {"the backdrop recolours", [](Screen& s) { s.bgImage->color = Color::Hex(0xC0FFC0); }, true},
  };
  for (const Change& c : cases) {
    SCOPED_TRACE(c.name);
    Screen sc;
    Target painted, fresh;
    backends::sdl::Renderer pr(painted.r), fr(fresh.r);
    backends::sdl::FramePainter painter(pr);
    painter.Paint(sc.w.CollectDrawList());
    c.apply(sc);
    sc.w.Step(1 / 60.f);
    const auto list = sc.w.CollectDrawList();
    EXPECT_TRUE(IsWhole(painter.Paint(list)));
    EXPECT_FALSE(painter.lastWasPartial());
    fr.Render(list);
    EXPECT_EQ(painted.DifferentPixels(fresh), 0);
  }

  Screen sc;
  Target t;
  backends::sdl::Renderer r(t.r);
  backends::sdl::FramePainter painter(r);
  painter.Paint(sc.w.CollectDrawList());
  EXPECT_TRUE(painter.Paint(sc.w.CollectDrawList()).empty()) << "an unchanged frame repaints nothing";
  EXPECT_TRUE(IsWhole(painter.Paint(sc.w.CollectDrawList(), true))) << "asked for whole";
  painter.Invalidate();
  EXPECT_TRUE(IsWhole(painter.Paint(sc.w.CollectDrawList())));
}

// A resized window gets a new surface and renderer: the textures of the old one are rebuilt
// for the new one and the frame looks the same.
TEST(FramePainter, RetargetRebuildsTexturesForTheNewTarget) {
  Screen sc;
  Target a, b;
  backends::sdl::Renderer r(a.r);
  backends::sdl::FramePainter painter(r);
  painter.Paint(sc.w.CollectDrawList());
  ASSERT_GT(r.stats().spritesPainted, 0);
  r.Retarget(b.r);
  painter.Invalidate();
  sc.timer->text = "00:04";
  auto list = sc.w.CollectDrawList();
  EXPECT_TRUE(IsWhole(painter.Paint(list)));
  EXPECT_GT(r.stats().spritesPainted, 0);
  EXPECT_GT(r.stats().textsRendered, 0);
  Target fresh;
  backends::sdl::Renderer fr(fresh.r);
  fr.Render(list);
  EXPECT_EQ(b.DifferentPixels(fresh), 0);
}
