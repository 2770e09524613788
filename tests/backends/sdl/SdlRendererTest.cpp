// The renderer on a software surface: caches make a static screen free, text is coloured
// and placed, and the frame fingerprint sees every change that draws.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <set>

#include "art/SpriteNames.h"
#include "backends/sdl/Renderer.h"
#include "backends/sdl/Window.h"
#include "engine/Presentation.h"
#include "engine/World.h"
#include "SoftTarget.h"

namespace {

struct Surface : sdl_test::SoftTarget {
  Surface() : SoftTarget(270, 480) {}
};

struct Scene {
  engine::World w;
  engine::Label* label;
  engine::Image* button;
  Scene() {
    w.SetScreenSize(270, 480);
    auto* bg = w.CreateNode("bg");
    bg->size = w.canvasSize();
    bg->AddComponent<engine::Image>("", engine::Color::White());
    auto* b = w.CreateNode("button");
    b->size = {600, 200};
    button = b->AddComponent<engine::Image>(art::sprite::kBtnGreen);
    auto* t = w.CreateNode("text");
    t->size = {900, 300};
    t->localPosition = {0, 500, 0};
    label = t->AddComponent<engine::Label>("Level 12", 200, engine::Color::Hex(0xFF0000));
    label->bold = true;
    w.Step(1 / 60.f);
  }
};

// The last frame's pictures painted, scaled or coloured copies made and resampling blits.
void ExpectFrame(const backends::sdl::Renderer& r, int painted, int copies, int resampled) {
  EXPECT_EQ(r.stats().spritesPainted, painted);
  EXPECT_EQ(r.stats().copiesMade, copies);
  EXPECT_EQ(r.stats().resampled, resampled);
}

}  // namespace

TEST(Renderer, StaticScreenReusesEveryTexture) {
  Scene sc;
  Surface out;
  backends::sdl::Renderer r(out.r);
  r.Render(sc.w.CollectDrawList());
  EXPECT_EQ(r.stats().spritesPainted, 1);
  EXPECT_EQ(r.stats().textsRendered, 1);
  r.Render(sc.w.CollectDrawList());
  EXPECT_EQ(r.stats().spritesPainted, 0);
  EXPECT_EQ(r.stats().textsRendered, 0);
  sc.label->text = "Level 13";
  r.Render(sc.w.CollectDrawList());
  EXPECT_EQ(r.stats().textsRendered, 1);
  EXPECT_EQ(r.stats().spritesPainted, 0);
}

TEST(Renderer, TextIsColouredAndSpritesArePainted) {
  Scene sc;
  Surface out;
  backends::sdl::Renderer r(out.r);
  r.Render(sc.w.CollectDrawList());
  ASSERT_TRUE(r.text().HasFonts()) << "install fonts-noto-core";
  // The label's band (canvas y 960+350..960+650 -> pixel rows about 67..142) holds red ink.
  int red = 0;
  for (int y = 60; y < 150; ++y)
    for (int x = 0; x < 270; ++x) red += out.At(x, y) == 0xFF0000;
  EXPECT_GT(red, 100);
  // The green button in the middle of the screen.
  uint32_t mid = out.At(135, 240);
  EXPECT_GT((mid >> 8) & 0xFF, (mid >> 16) & 0xFF);
  EXPECT_EQ(out.At(5, 470), 0xFFFFFFu);  // background
}

// A coloured text is drawn from a copy of its texture that carries the colour; its own alpha
// may go into the copy, a group's fade must be applied once on top.
TEST(Renderer, TextKeepsItsColourAndAlphaWithAndWithoutAFade) {
  struct Case {
    const char* name;
    engine::Color colour;
    float groupAlpha;
    uint32_t ink;  // the most covered pixel over the white background
  } cases[] = {
      {"opaque red", engine::Color::Hex(0xFF0000), 1, 0xFF0000},
      {"red in a half fade", engine::Color::Hex(0xFF0000), 0.5f, 0xFF8080},
      {"translucent black", engine::Color::Hex(0x000000, 0.28f), 1, 0xB8B8B8},
      {"translucent black in a half fade", engine::Color::Hex(0x000000, 0.28f), 0.5f, 0xDCDCDC},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene sc;
    sc.label->color = c.colour;
    sc.label->node()->AddComponent<engine::CanvasGroup>()->alpha = c.groupAlpha;
    Surface out;
    backends::sdl::Renderer r(out.r);
    ASSERT_TRUE(r.text().HasFonts()) << "install fonts-noto-core";
    for (int frame = 0; frame < 2; ++frame) {  // the copy made, then the copy reused
      r.Render(sc.w.CollectDrawList());
      uint32_t ink = 0xFFFFFF;
      int inkSum = 3 * 255;
      for (int y = 60; y < 150; ++y)
        for (int x = 0; x < 270; ++x) {
          const uint32_t p = out.At(x, y);
          const int sum = static_cast<int>((p >> 16) + ((p >> 8) & 0xFF) + (p & 0xFF));
          if (sum < inkSum) inkSum = sum, ink = p;
        }
      for (int shift : {16, 8, 0})
        // SDL's blend rounds down by a few levels.
        EXPECT_NEAR(static_cast<int>((ink >> shift) & 0xFF), static_cast<int>((c.ink >> shift) & 0xFF), 5) << "frame " << frame;
    }
  }
}

// While its scale changes, a sprite or a text is shown at its scale rounded to a step, copied
// pixel for pixel from a resampled copy made once per step.
TEST(Renderer, AScalingItemIsCopiedFromOneResampledCopyPerStep) {
  Scene sc;
  sc.label->text = "III";
  Surface out;
  backends::sdl::Renderer r(out.r);
  // The green run along the button's middle row (150 px wide at rest on this target).
  auto greenWidth = [&] {
    int n = 0;
    for (int x = 0; x < 270; ++x) {
      const uint32_t p = out.At(x, 240);
      n += ((p >> 8) & 0xFF) > ((p >> 16) & 0xFF) + 40;
    }
    return n;
  };
  r.Render(sc.w.CollectDrawList());
  const int rest = greenWidth();
  ASSERT_GT(rest, 140);
  const float scales[] = {1.1f, 1.2f, 0.55f, 1.1f, 1.2f};
  for (size_t i = 0; i < std::size(scales); ++i) {
    SCOPED_TRACE(scales[i]);
    sc.button->node()->localScale = {scales[i], scales[i], 1};
    sc.label->node()->localScale = {scales[i], scales[i], 1};
    r.Render(sc.w.CollectDrawList());
    EXPECT_EQ(r.stats().resampled, 0);
    EXPECT_EQ(r.stats().copiesMade, i < 3 ? 2 : 0) << "a step seen before is copied from its copy";
    EXPECT_NEAR(greenWidth(), rest * scales[i], rest / 32.f + 3);
  }
}

// A pop of something shown at rest in a board drawn smaller is copied from its picture at
// rest, not painted again at the size it would have without the board's scale.
TEST(Renderer, APopInsideAScaledParentStartsFromThePictureAtRest) {
  engine::World w;
  w.SetScreenSize(270, 480);
  engine::Node* board = w.CreateNode("board");
  board->localScale = {0.5f, 0.5f, 1};
  engine::Node* tile = w.CreateNode("tile", board);
  tile->size = {600, 200};
  tile->AddComponent<engine::Image>(art::sprite::kBtnGreen);
  w.Step(1 / 60.f);
  Surface out;
  backends::sdl::Renderer r(out.r);
  r.Render(w.CollectDrawList());
  r.Render(w.CollectDrawList());  // held still
  ASSERT_EQ(r.stats().spritesPainted, 0);
  for (const float s : {1.1f, 1.2f, 0.95f}) {
    SCOPED_TRACE(s);
    tile->localScale = {s, s, 1};
    r.Render(w.CollectDrawList());
    ExpectFrame(r, 0, 1, 0);
  }
}

// A component freed and another made at its address (a new tile where a merged one was) is
// a new item at its own size, not the old one scaling.
TEST(Renderer, AnItemAtAFreedOnesAddressIsNew) {
  Scene sc;
  Surface out;
  backends::sdl::Renderer r(out.r);
  r.Render(sc.w.CollectDrawList());
  r.Render(sc.w.CollectDrawList());
  engine::Node* other = sc.w.CreateNode("other");
  other->size = {600, 200};
  other->localScale = {0.7f, 0.7f, 1};
  other->AddComponent<engine::Image>(art::sprite::kBtnGreen);
  sc.button->node()->SetActive(false);
  sc.w.Step(1 / 60.f);
  engine::DrawList list = sc.w.CollectDrawList();
  for (engine::DrawItem& item : list.items)
    if (item.node == other) item.image = sc.button;  // the address the button's image had
  r.Render(list);
  ExpectFrame(r, 1, 0, 0);  // painted at its own size and copied as it is
}

TEST(Renderer, FrameFingerprintFollowsWhatDraws) {
  Scene sc;
  uint64_t a = backends::sdl::HashDrawList(sc.w.CollectDrawList());
  EXPECT_EQ(a, backends::sdl::HashDrawList(sc.w.CollectDrawList()));
  sc.label->text = "Level 13";
  uint64_t b = backends::sdl::HashDrawList(sc.w.CollectDrawList());
  EXPECT_NE(a, b);
  sc.button->fillAmount = 0.5f;
  EXPECT_NE(b, backends::sdl::HashDrawList(sc.w.CollectDrawList()));
}

TEST(TextEngine, ThaiWrapsAtWordsAndShrinkFits) {
  backends::sdl::TextEngine te;
  ASSERT_TRUE(te.HasFonts());
  backends::sdl::TextRequest rq;
  rq.text = "เล่นเกมปริศนาทุกวัน";
  rq.pixelSize = 40;
  auto one = te.Layout(rq);
  ASSERT_EQ(one.lines.size(), 1u);
  rq.wrapWidth = one.width * 0.45f;
  auto wrapped = te.Layout(rq);
  ASSERT_GE(wrapped.lines.size(), 3u);
  const std::set<std::string> words = {"เล่น", "เกม", "ปริศนา", "ทุก", "วัน"};
  for (const auto& line : wrapped.lines) {
    std::string s;
    for (const auto& u : line.utf8) s += u;
    // Each line is whole words: peel known words off its front.
    while (!s.empty()) {
      auto w = std::find_if(words.begin(), words.end(), [&](const std::string& x) { return s.starts_with(x); });
      ASSERT_NE(w, words.end()) << "line breaks inside a word: " << s;
      s = s.substr(w->size());
    }
    EXPECT_LE(line.width, rq.wrapWidth + 0.5f);
  }
  // Shrinking brings a long line into a small box, not below the minimum size.
  backends::sdl::TextRequest big;
  big.text = "Einstellungen";
  big.pixelSize = 80;
  big.shrink = true;
  big.boxWidth = 200;
  big.minPixelSize = 10;
  auto fit = te.Layout(big);
  EXPECT_LT(fit.pixelSize, 80);
  EXPECT_LE(fit.width, 200);
  big.minPixelSize = 60;
  EXPECT_EQ(te.Layout(big).pixelSize, 60);
}

TEST(TextEngine, AWordTooWideForItsLineShrinksInsteadOfSplitting) {
  backends::sdl::TextEngine te;
  ASSERT_TRUE(te.HasFonts());
  backends::sdl::TextRequest rq;
  rq.text = "Конфиденциальность";
  rq.pixelSize = 40;
  auto natural = te.Layout(rq);
  rq.wrapWidth = natural.width * 0.8f;
  rq.minPixelSize = 10;
  auto fit = te.Layout(rq);
  ASSERT_EQ(fit.lines.size(), 1u);
  EXPECT_LT(fit.pixelSize, 40);
  EXPECT_LE(fit.width, rq.wrapWidth + 0.5f);
  // Below the smallest size allowed, the word is cut rather than drawn past its box.
  rq.minPixelSize = 39;
  auto cut = te.Layout(rq);
  EXPECT_EQ(cut.pixelSize, 39);
  EXPECT_GT(cut.lines.size(), 1u);
  EXPECT_LE(cut.width, rq.wrapWidth + 0.5f);
}

// Hostile texts: layout work grows with the text's length, not its square.
TEST(TextEngine, LayoutWorkIsLinearInTheTextsLength) {
  backends::sdl::TextEngine te;
  ASSERT_TRUE(te.HasFonts());
  struct Case {
    const char* name;
    bool spaces;
    float wrapWidth;  // wrapped: each line asks how much of the rest fits
  } cases[] = {{"one endless word", false, 600}, {"words", true, 600}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Short enough that nothing is cut for the box: the layout sees every letter.
    auto work = [&](size_t length) {
      std::string text;
      for (size_t i = 0; i < length; ++i) text += c.spaces && i % 7 == 6 ? ' ' : static_cast<char>('a' + i % 26);
      backends::sdl::TextRequest rq;
      rq.text = text;
      rq.pixelSize = 20;
      rq.minPixelSize = 20;
      rq.wrapWidth = c.wrapWidth;
      EXPECT_GE(backends::sdl::TextEngine::MostShown(rq), length);
      const uint64_t before = te.measuredCodePoints();
      te.Layout(rq);
      return static_cast<double>(te.measuredCodePoints() - before);
    };
    const double small = work(500), large = work(5000);
    EXPECT_GT(small, 0);
    EXPECT_LT(large / small, 15) << small << " then " << large;  // ten times the text; squared would be 100
  }
}

// The box of every letter of a long line costs about the line's length, not its square.
TEST(TextEngine, GlyphBoxesOfALongLineAreLinearWork) {
  backends::sdl::TextEngine te;
  ASSERT_TRUE(te.HasFonts());
  auto work = [&](size_t length) {
    const std::string text(length, 'a');
    backends::sdl::TextRequest rq;
    rq.text = text;
    rq.pixelSize = 20;
    const uint64_t before = te.measuredCodePoints();
    auto boxes = te.GlyphBoxes(rq);
    EXPECT_EQ(boxes.size(), length);
    EXPECT_TRUE(boxes.back().laid);
    EXPECT_GT(boxes.back().x0, boxes.front().x0);
    return static_cast<double>(te.measuredCodePoints() - before);
  };
  const double small = work(500), large = work(2000);
  EXPECT_LT(large / small, 6) << small << " then " << large;  // four times the line; squared would be 16
}

// A label never lays out more than it can show: what does not fit its box at the smallest
// size ends with an ellipsis, however long the text.
TEST(TextEngine, ALongTextIsCutToItsBoxWithAnEllipsis) {
  backends::sdl::TextEngine te;
  ASSERT_TRUE(te.HasFonts());
  auto repeat = [](size_t length, bool spaces) {
    std::string s;
    for (size_t i = 0; i < length; ++i) s += spaces && i % 7 == 6 ? ' ' : static_cast<char>('a' + i % 26);
    return s;
  };
  struct Case {
    std::string text;
    float boxW, boxH;
    int px, minPx;
    bool ellipsis;
  } cases[] = {
      {"Block Party", 220, 56, 36, 16, false},
      {repeat(2000, false), 220, 56, 36, 16, true},  // a house-ad name without spaces
      {repeat(50000, false), 220, 56, 36, 16, true},
      {repeat(50000, true), 800, 380, 44, 16, true},  // an update announcement
  };
  const std::string ellipsis = "\xE2\x80\xA6";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.size());
    backends::sdl::TextRequest rq;
    rq.text = c.text;
    rq.pixelSize = c.px;
    rq.minPixelSize = c.minPx;
    rq.wrapWidth = c.boxW;
    rq.boxWidth = c.boxW;
    rq.boxHeight = c.boxH;
    rq.shrink = true;
    const uint64_t before = te.measuredCodePoints();
    auto l = te.Layout(rq);
    ASSERT_FALSE(l.lines.empty());
    EXPECT_LE(l.height, c.boxH + 0.5f);
    EXPECT_LE(l.width, c.boxW + 0.5f);
    std::string last;
    for (const auto& u : l.lines.back().utf8) last += u;
    EXPECT_EQ(last.ends_with(ellipsis), c.ellipsis) << last;
    // The work is bounded by the box, not by the text.
    EXPECT_LT(te.measuredCodePoints() - before, 200000u);
    auto block = te.Render(rq);
    EXPECT_LE(block.height, c.boxH + 0.5f);
  }
}
