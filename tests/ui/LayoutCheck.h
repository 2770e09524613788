#pragma once
// Checks of a screen's layout on the tree: the rectangles of named parts in screen pixels
// (y up), the safe area the notch panels leave, the banner strip at the bottom, and the faults
// a player would see (a part outside the safe area or under the banner, parts on top of each
// other), as readable lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Presentation.h"
#include "engine/World.h"
#include "ui/ScreenFit.h"

namespace layout_check {

struct Box {
  engine::Vec2 min, max;
  float w() const { return max.x - min.x; }
  float h() const { return max.y - min.y; }
  bool Overlaps(const Box& o, float slack = 0.5f) const {
    return min.x < o.max.x - slack && o.min.x < max.x - slack && min.y < o.max.y - slack && o.min.y < max.y - slack;
  }
  bool Inside(const Box& o, float slack = 0.5f) const {
    return min.x >= o.min.x - slack && min.y >= o.min.y - slack && max.x <= o.max.x + slack && max.y <= o.max.y + slack;
  }
  Box Union(const Box& o) const {
    return {{std::min(min.x, o.min.x), std::min(min.y, o.min.y)}, {std::max(max.x, o.max.x), std::max(max.y, o.max.y)}};
  }
  std::string Text() const {
    auto i = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
    // Appended, not summed onto the literal: GCC 12 misreads that sum in Release (-Wrestrict).
    std::string t = "@";
    t.append(i(min.x)).append(",").append(i(min.y)).append(" ").append(i(w())).append("x").append(i(h()));
    return t;
  }
};

inline Box ScreenBox(const engine::World& w, const engine::Node& n) {
  const engine::Vec2 a = w.WorldToScreen(n.LocalToWorldPoint(n.RectMin()));
  const engine::Vec2 b = w.WorldToScreen(n.LocalToWorldPoint(n.RectMax()));
  return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

// A node with everything drawn under it (ribbons and close buttons stand out of panels).
inline Box DrawnBox(const engine::World& w, const engine::Node& n) {
  Box box = ScreenBox(w, n);
  std::function<void(const engine::Node&)> walk = [&](const engine::Node& c) {
    for (const auto& ch : c.children()) {
      if (!ch->activeSelf()) continue;
      if (ch->GetComponent<engine::Image>() || ch->GetComponent<engine::Label>()) box = box.Union(ScreenBox(w, *ch));
      walk(*ch);
    }
  };
  walk(n);
  return box;
}

// The safe area in screen pixels, less the banner strip the game screens keep at the bottom
// (a quarter of the width high in portrait, a fifth of the height held sideways).
inline Box ClearBox(const engine::World& w) {
  const KV_Utility::SafeBox safe = KV_Utility::SafeRect(w);
  const engine::Vec2 half = w.canvasSize() * 0.5f, cv = w.canvasSize();
  const float banner = cv.x > cv.y ? cv.y / 5 : cv.x / 4;
  Box box{w.WorldToScreen(safe.min + half), w.WorldToScreen(safe.max + half)};
  box.min.y = std::max(box.min.y, w.WorldToScreen({0, banner}).y);
  return box;
}

struct Part {
  std::string path;
  Box box;
};

// The named parts' drawn boxes; a missing part is reported as a fault line.
inline std::vector<Part> Parts(const engine::World& w, const std::vector<std::string>& paths,
                               std::vector<std::string>& faults, bool drawn = false) {
  std::vector<Part> out;
  for (const std::string& p : paths) {
    const engine::Node* n = w.FindPath(p, false);
    if (!n) {
      faults.push_back("no node " + p);
      continue;
    }
    out.push_back({p, drawn ? DrawnBox(w, *n) : ScreenBox(w, *n)});
  }
  return out;
}

// Parts outside `clear`, and pairs of parts on top of each other.
inline std::vector<std::string> Faults(const std::vector<Part>& parts, const Box& clear) {
  std::vector<std::string> faults;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (!parts[i].box.Inside(clear))
      faults.push_back(parts[i].path + " " + parts[i].box.Text() + " leaves " + clear.Text());
    for (size_t j = i + 1; j < parts.size(); ++j)
      if (parts[i].box.Overlaps(parts[j].box))
        faults.push_back(parts[i].path + " " + parts[i].box.Text() + " on " + parts[j].path + " " + parts[j].box.Text());
  }
  return faults;
}

// A game screen's faults: its bars outside the clear box or on each other, then its dialogs,
// with what stands out of them, outside it.
inline std::vector<std::string> ScreenFaults(const engine::World& w, const std::vector<std::string>& bars,
                                             const std::vector<std::string>& dialogs) {
  const Box clear = ClearBox(w);
  std::vector<std::string> faults;
  auto parts = Parts(w, bars, faults);
  for (auto& f : Faults(parts, clear)) faults.push_back(f);
  for (const std::string& dialog : dialogs)
    for (auto& p : Parts(w, {dialog}, faults, true))
      if (!p.box.Inside(clear)) faults.push_back(p.path + " " + p.box.Text() + " leaves " + clear.Text());
  return faults;
}

struct Shape {
  int w, h;
  engine::World::SafeArea insets;
  const char* name;
};

// A layout case: a shape, opened that way up or turned to it from the other way up.
struct Case {
  Shape shape;
  bool turned;
  // The least part of the screen's height (held sideways) or width (upright) the board takes:
  // a squarer screen held sideways has less room beside the side columns.
  float boardShare;
};

// Opens a screen on the case's shape; a turned case opens the other way up, turns, and runs
// one frame, since the drawn frame must be laid out already.
inline void OpenOnShape(engine::World& world, const Case& c, const std::function<void()>& open) {
  const Shape& shape = c.shape;
  if (c.turned) world.SetScreenSize(shape.h, shape.w);
  else world.SetScreenSize(shape.w, shape.h), world.SetSafeArea(shape.insets);
  open();
  if (c.turned) {
    world.SetScreenSize(shape.w, shape.h);
    world.SetSafeArea(shape.insets);
    world.Step(1.f / 60);
  }
}

// The phone shapes players hold, each way up, with the notches' insets where they have them.
inline const std::vector<Shape>& Shapes() {
  static const std::vector<Shape> shapes{
      {1080, 1920, {}, "1080x1920"},
      {1080, 2340, {.top = 120}, "1080x2340_notch"},
      {1170, 2532, {.top = 141}, "1170x2532_notch"},
      {1536, 2048, {}, "1536x2048_tablet"},
      {1920, 1080, {}, "1920x1080"},
      {2340, 1080, {.left = 120}, "2340x1080_notch_left"},
      {2532, 1170, {.right = 141}, "2532x1170_notch_right"},
      {2048, 1536, {}, "2048x1536_tablet"},
  };
  return shapes;
}

// Both ways of reaching every shape; upright the board takes `upright` of the width, held
// sideways 0.7 of the height, or 0.55 on a squarer screen.
inline std::vector<Case> Cases(float upright) {
  std::vector<Case> cases;
  for (const Shape& s : Shapes()) {
    const float share = s.w <= s.h ? upright : s.w >= 1.6f * s.h ? 0.7f : 0.55f;
    cases.push_back({s, false, share}), cases.push_back({s, true, share});
  }
  return cases;
}

inline std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  return std::string(info.param.shape.name) + (info.param.turned ? "_turned" : "");
}

// The board is large: the case's share of the height held sideways, of the width upright.
inline void ExpectBoardShare(const Box& board, const Case& c) {
  if (c.shape.w > c.shape.h) {
    EXPECT_GE(board.h(), c.boardShare * c.shape.h) << board.Text();
  } else {
    EXPECT_GE(board.w(), c.boardShare * c.shape.w) << board.Text();
  }
}

}  // namespace layout_check
