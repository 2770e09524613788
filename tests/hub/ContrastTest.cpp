// Every text a screen shows, against what is drawn behind it: at least 4.5:1, or 3:1 for large
// text, in the relative-luminance contrast of the web's accessibility guidelines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

#include "HubFixture.h"
#include "backends/sdl/Screenshot.h"
#include "engine/Draw.h"

namespace {

using hub_test::HubFixture;

double Channel(double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double Luminance(double r, double g, double b) { return 0.2126 * Channel(r) + 0.7152 * Channel(g) + 0.0722 * Channel(b); }
double Ratio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// Large as the guidelines count it (24 px, or 18.7 px bold, on a phone 360 px wide), in the
// canvas's 1080-wide units.
bool Large(const engine::Label& l) { return l.fontSize >= (l.bold ? 56 : 72); }

bool IsAncestor(const engine::Node* a, const engine::Node* n) {
  for (; n; n = n->parent())
    if (n == a) return true;
  return false;
}

// A text that a picture drawn later covers at its centre (a dialog over the screen, its dimming
// backdrop) is not what the player reads now.
bool Covered(const engine::DrawList& list, size_t index) {
  const engine::DrawItem& t = list.items[index];
  const engine::Vec2 centre = t.toWorld.Apply((t.rectMin + t.rectMax) * 0.5f);
  for (size_t j = index + 1; j < list.items.size(); ++j) {
    const engine::DrawItem& o = list.items[j];
    if (o.kind != engine::DrawItem::Kind::Sprite || o.color.a < 0.05f || IsAncestor(t.node, o.node)) continue;
    const engine::Vec2 local = o.toWorld.Inverse().Apply(centre);
    if (local.x >= o.rectMin.x && local.x <= o.rectMax.x && local.y >= o.rectMin.y && local.y <= o.rectMax.y) return true;
  }
  return false;
}

class ContrastTest : public HubFixture {
 protected:
  std::set<std::string> checked;  // "screen: text" of every label measured

  // Each visible label's colour over the median colour of what is under its box with every
  // text left out; returns the failures, one line each.
  std::string Check(const std::string& screen) {
    const engine::DrawList all = w().CollectDrawList();
    engine::DrawList back = all;
    std::erase_if(back.items, [](const engine::DrawItem& i) { return i.kind == engine::DrawItem::Kind::Text; });
    const int W = static_cast<int>(w().screenSize().x), H = static_cast<int>(w().screenSize().y);
    std::vector<uint32_t> px;
    std::string error;
    if (!backends::sdl::RenderPixels(back, W, H, px, &error)) return error;
    const float scale = static_cast<float>(W) / all.canvasSize.x;
    std::ostringstream out;
    for (size_t i = 0; i < all.items.size(); ++i) {
      const engine::DrawItem& item = all.items[i];
      if (item.kind != engine::DrawItem::Kind::Text || !item.label || item.label->text.empty() || item.color.a < 0.05f) continue;
      if (Covered(all, i)) continue;
      checked.insert(screen + ": " + item.label->text);
      engine::Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
      for (engine::Vec2 c : {item.rectMin, item.rectMax, engine::Vec2{item.rectMin.x, item.rectMax.y}, engine::Vec2{item.rectMax.x, item.rectMin.y}}) {
        const engine::Vec2 p = item.toWorld.Apply(c) * scale;
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
      }
      const int x0 = std::max(0, static_cast<int>(lo.x)), x1 = std::min(W, static_cast<int>(hi.x));
      const int y0 = std::max(0, H - static_cast<int>(hi.y)), y1 = std::min(H, H - static_cast<int>(lo.y));
      if (x1 - x0 < 2 || y1 - y0 < 2) continue;  // off screen
      std::vector<std::pair<double, uint32_t>> under;
      for (int y = y0; y < y1; y += 2)
        for (int x = x0; x < x1; x += 2) {
          const uint32_t c = px[static_cast<size_t>(y) * static_cast<size_t>(W) + static_cast<size_t>(x)];
          under.push_back({Luminance(((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0), c});
        }
      std::nth_element(under.begin(), under.begin() + static_cast<long>(under.size() / 2), under.end());
      const uint32_t bg = under[under.size() / 2].second;
      const double br = ((bg >> 16) & 255) / 255.0, bgg = ((bg >> 8) & 255) / 255.0, bb = (bg & 255) / 255.0;
      const double a = item.color.a;  // a faded text shows partly the background through it
      const double text = Luminance(item.color.r * a + br * (1 - a), item.color.g * a + bgg * (1 - a), item.color.b * a + bb * (1 - a));
      const double ratio = Ratio(text, Luminance(br, bgg, bb));
      const double need = Large(*item.label) ? 3.0 : 4.5;
      if (ratio + 1e-9 < need) {
        out << screen << ": " << item.node->name << " \"" << item.label->text << "\" " << std::fixed;
        out.precision(2);
        out << ratio << ":1, needs " << need << ":1 (text #" << std::hex << static_cast<int>(item.color.r * 255) << ","
            << static_cast<int>(item.color.g * 255) << "," << static_cast<int>(item.color.b * 255) << " on #" << bg << std::dec << ")\n";
      }
    }
    return out.str();
  }
  void Tap(const std::string& path) {
    engine::Node* n = w().FindPath(path, true);
    ASSERT_NE(n, nullptr) << path;
    const engine::Vec2 p = w().WorldToScreen(n->LocalToWorldPoint((n->RectMin() + n->RectMax()) * 0.5f));
    w().QueuePointer({engine::RawPointer::Kind::Down, 0, p});
    w().QueuePointer({engine::RawPointer::Kind::Up, 0, p});
    RunFor(1);
  }
  bool OpenGame(const char* card, const char* scene) {
    Tap(card);
    return FramesUntilScene(scene) > 0;
  }
  // Back keys until the hub shows (each game's back leads home, through its own dialog).
  void Home() {
    for (int i = 0; i < 6 && w().sceneName() != "Home"; ++i) {
      w().QueueBack();
      RunFor(1.5);
    }
    if (w().sceneName() != "Home") ADD_FAILURE() << "no way home from " << w().sceneName();
  }
};

TEST_F(ContrastTest, EveryTextStandsOutFromWhatIsBehindIt) {
  Launch();
  RunFor(0.5);
  std::string failures = Check("loading");
  ASSERT_GT(FramesUntilScene("Home"), 0);
  RunFor(1);
  failures += Check("hub");
  Tap("settingBtn");
  failures += Check("settings");
  Tap("keysBtn");
  failures += Check("keys");
  Tap("closeKeysBtn");
  Tap("closeSettingBtn");
  Tap("minesweeperBtn");
  failures += Check("size chooser");
  Tap("easyBtn");
  ASSERT_GT(FramesUntilScene("MinesLevel"), 0);
  RunFor(1);
  failures += Check("minesweeper");
  Home();
  for (auto [card, scene] : {std::pair{"wood2048Btn", "Wood2048"}, {"blockPuzleBtn", "BlockPuzzle"}, {"shootMergeBtn", "ShootMerge"}}) {
    ASSERT_TRUE(OpenGame(card, scene)) << scene;
    RunFor(1);
    failures += Check(scene);
    Home();
  }
  Tap("numberRiddleBtn");
  failures += Check("riddle chooser");
  EXPECT_EQ(failures, "");
  // The walk measured the captions of buttons and the texts of dialogs, not only bare labels.
  for (const char* seen : {"settings: Privacy Policy", "settings: Sound", "keys: Reduce motion", "size chooser: Easy",
                           "BlockPuzzle: Classic", "riddle chooser: 3x3"})
    EXPECT_TRUE(checked.count(seen)) << seen;
}

}  // namespace
