// Pointer and key commands: what a finger and the back key do.
#include <algorithm>
#include <cmath>

#include "app/driver/Driver.h"
#include "app/driver/Finger.h"
#include "engine/World.h"

namespace app::driver {

namespace {

// An offset beyond any screen is a typing slip, and would reach the hit test as a huge float.
constexpr double kMaxOffset = 100000;

std::string PathOrOffset(const Args& a) {
  double dx = 0, dy = 0;
  if (a.size() == 2 || (a.size() == 4 && ToFloat(a[2], dx) && ToFloat(a[3], dy) && std::abs(dx) <= kMaxOffset &&
                        std::abs(dy) <= kMaxOffset))
    return "";
  return a[0] + " takes PATH or PATH DX DY";
}

// tap, press and release: pointer steps on a node's centre, or offset in its local units.
Row PointerRow(const std::string& name, bool down, bool up) {
  return {name, 1, 3, When::AfterLaunch, PathOrOffset, [down, up](Session& s, const Args& a) {
            int rc = 0;
            engine::Node* n = PointerTarget(s, a[0] + " " + a[1], a[1], rc);
            if (!n) return rc;
            double dx = 0, dy = 0;
            if (a.size() == 4) ToFloat(a[2], dx), ToFloat(a[3], dy);
            const engine::Vec2 p = ScreenPointOf(s.world(), n, static_cast<float>(dx), static_cast<float>(dy));
            if (down) PointerDown(s, p);
            if (up) PointerUp(s, p);
            return 0;
          }};
}

int Drag(Session& s, const Args& a) {
  int rc = 0;
  engine::Node* from = PointerTarget(s, "drag " + a[1], a[1], rc);
  if (!from) return rc;
  engine::Node* to = PointerTarget(s, "drag to " + a[2], a[2], rc);
  if (!to) return rc;
  Stroke(s, ScreenPointOf(s.world(), from), ScreenPointOf(s.world(), to), 12);
  return 0;
}

// A swipe across the screen's centre, a fifth of its short side each way.
int Swipe(Session& s, const Args& a) {
  const engine::Vec2 size = s.world().screenSize(), c = size * 0.5f;
  const float d = std::min(size.x, size.y) * 0.2f;
  const engine::Vec2 dir = a[1] == "left"    ? engine::Vec2{-1, 0}
                           : a[1] == "right" ? engine::Vec2{1, 0}
                           : a[1] == "up"    ? engine::Vec2{0, 1}
                                             : engine::Vec2{0, -1};
  Stroke(s, c - dir * d, c + dir * d, 6);
  return 0;
}

std::string KnownKey(const Args& a) {
  return engine::ParseKeyName(a[1]) ? "" : "key takes back, left, right, up, down, tab, shift+tab, enter, space, a letter or a digit";
}

// A key press through the same queue the window's keyboard fills; one frame delivers it.
int Key(Session& s, const Args& a) {
  s.world().QueueKey(*engine::ParseKeyName(a[1]));
  s.Frames(1);
  return 0;
}

// The desktop mouse's right click on a node's centre.
int RightClick(Session& s, const Args& a) {
  int rc = 0;
  engine::Node* n = PointerTarget(s, "right-click " + a[1], a[1], rc);
  if (!n) return rc;
  s.world().QueueSecondaryClick(ScreenPointOf(s.world(), n));
  s.Frames(1);
  return 0;
}

// The wheel over a node's centre: NOTCHES away from the player (negative: towards).
int Wheel(Session& s, const Args& a) {
  int rc = 0;
  engine::Node* n = PointerTarget(s, "wheel " + a[1], a[1], rc);
  if (!n) return rc;
  double notches = 0;
  ToFloat(a[2], notches);
  constexpr float kNotchPixels = 80;
  s.world().QueueScroll(ScreenPointOf(s.world(), n), {0, static_cast<float>(notches) * kNotchPixels});
  s.Frames(1);
  return 0;
}

std::string NotchCount(const Args& a) {
  double n = 0;
  return ToFloat(a[2], n) && std::abs(n) <= 1000 ? "" : "wheel takes PATH NOTCHES (-1000..1000)";
}

const bool kRegistered = AddRows({
    PointerRow("tap", true, true),
    PointerRow("press", true, false),
    PointerRow("release", false, true),
    {"drag", 2, 2, When::AfterLaunch, {}, Drag},
    {"swipe", 1, 1, When::AfterLaunch,
     OneOf(1, {"left", "right", "up", "down"}, "swipe takes left, right, up or down"), Swipe},
    {"key", 1, 1, When::AfterLaunch, KnownKey, Key},
    {"right-click", 1, 1, When::AfterLaunch, {}, RightClick},
    {"wheel", 2, 2, When::AfterLaunch, NotchCount, Wheel},
});

}  // namespace

}  // namespace app::driver
