// Time, expectations and dumps.
#include <cstdint>
#include <optional>
#include <ostream>

#include "app/AppHost.h"
#include "app/TreeDump.h"
#include "app/driver/Driver.h"
#include "backends/sdl/Screenshot.h"
#include "engine/Node.h"
#include "engine/Presentation.h"
#include "engine/Store.h"
#include "engine/World.h"

namespace app::driver {

namespace {

// At 60 frames a second this is about 46 hours of game time, above the 5,184,000 frames that the
// longest wait comes to.
constexpr long long kMaxFrames = 10'000'000;
constexpr double kMaxWaitSeconds = 86400;

// Written as a positive range test, so a NaN would be refused too.
std::string CheckWait(const Args& a) {
  double v = 0;
  return ToFloat(a[1], v) && v >= 0 && v <= kMaxWaitSeconds ? "" : "wait needs seconds (0 to 86400)";
}

std::string CheckFrames(const Args& a) {
  long long v = 0;
  return ToInt(a[1], v) && v >= 0 && v <= kMaxFrames ? "" : "frames needs a whole number >= 0";
}

std::string CheckInt32(const Args& a) {
  long long v = 0;
  return ToInt(a[2], v) && v >= INT32_MIN && v <= INT32_MAX ? "" : a[0] + " needs a 32-bit whole number";
}

// Five characters is the shortest name with something before the ending: "a.png" passes, ".png"
// does not. The size test comes first because it also keeps the substr offset from wrapping on
// short names. The comparison is case-sensitive, so "a.PNG" is refused.
std::string CheckPng(const Args& a) {
  const std::string& f = a[1];
  return f.size() >= 5 && f.substr(f.size() - 4) == ".png" ? "" : "screenshot needs a FILE.png";
}

int Wait(Session& s, const Args& a) {
  double v = 0;
  ToFloat(a[1], v);
  // Rounds to the nearest frame: 0.01 s is 0.6 frames and runs one, 0.005 s is 0.3 and runs none.
  s.Frames(static_cast<long long>(v * 60 + 0.5));
  return 0;
}

int FramesCmd(Session& s, const Args& a) {
  long long v = 0;
  ToInt(a[1], v);
  s.Frames(v);
  return 0;
}

int ExpectText(Session& s, const Args& a) {
  // The false lets the lookup find inactive nodes as well, so the text of a hidden label can be
  // checked.
  engine::Node* n = s.world().FindPath(a[1], false);
  if (!n) return s.Fail("expect-text " + a[1] + ": no node at that path");
  auto* label = n->GetComponent<engine::Label>();
  if (!label) return s.Fail("expect-text " + a[1] + ": the node has no text");
  if (label->text != a[2])
    return s.Fail("expect-text " + a[1] + ": expected \"" + a[2] + "\", found \"" + label->text + "\"");
  return 0;
}

int ExpectActive(Session& s, const Args& a) {
  engine::Node* n = s.world().FindPath(a[1], false);
  // A missing node counts as inactive, so expecting false passes when nothing is at the path. The
  // message below still tells the two cases apart.
  const bool active = n && n->activeInHierarchy();
  if (active != (a[2] == "true"))
    return s.Fail("expect-active " + a[1] + ": expected " + a[2] + ", found " +
                  (n ? (active ? "true" : "false") : "no such node"));
  return 0;
}

// The stored entry of a key, or null.
std::optional<engine::IPrefsStore::Entry> Entry(Session& s, const std::string& key) {
  // The preference commands may run before launch, so each opens the stores itself before reading.
  s.host().OpenStores();
  // Looks through whole entries because the callers need to know whether the value is a number or
  // text, not just what it is.
  for (auto& e : engine::PlayerPrefs::Store().All())
    if (e.key == key) return e;
  return std::nullopt;
}

int ExpectPrefInt(Session& s, const Args& a) {
  auto e = Entry(s, a[1]);
  if (!e) return s.Fail("expect-pref-int " + a[1] + ": no such key");
  // The stored type must match as well: a key holding the text "5" fails here even when 5 is
  // expected.
  if (!e->isInt) return s.Fail("expect-pref-int " + a[1] + ": holds text \"" + e->textValue + "\"");
  long long want = 0;
  // The result is ignored because CheckInt32 accepted this word before the script ran.
  ToInt(a[2], want);
  if (e->intValue != want)
    return s.Fail("expect-pref-int " + a[1] + ": expected " + a[2] + ", found " + std::to_string(e->intValue));
  return 0;
}

int ExpectPrefText(Session& s, const Args& a) {
  auto e = Entry(s, a[1]);
  if (!e) return s.Fail("expect-pref-text " + a[1] + ": no such key");
  // The mirror of the test in ExpectPrefInt: a stored number never equals a text, even with the
  // same digits.
  if (e->isInt) return s.Fail("expect-pref-text " + a[1] + ": holds the number " + std::to_string(e->intValue));
  if (e->textValue != a[2])
    return s.Fail("expect-pref-text " + a[1] + ": expected \"" + a[2] + "\", found \"" + e->textValue + "\"");
  return 0;
}

int ExpectNoPref(Session& s, const Args& a) {
  s.host().OpenStores();
  if (engine::PlayerPrefs::Store().HasKey(a[1])) return s.Fail("expect-no-pref " + a[1] + ": the key is there");
  return 0;
}

int ExpectScene(Session& s, const Args& a) {
  if (s.world().sceneName() != a[1])
    return s.Fail("expect-scene: expected " + a[1] + ", found " + s.world().sceneName());
  return 0;
}

int DumpPrefs(Session& s, const Args&) {
  s.host().OpenStores();
  // One entry a line, with key, type and value separated by tabs. Values are written as they are,
  // so a text containing a tab or line break is not escaped.
  for (auto& e : engine::PlayerPrefs::Store().All()) {
    if (e.isInt)
      s.out() << e.key << "\tint\t" << e.intValue << "\n";
    else
      s.out() << e.key << "\ttext\t" << e.textValue << "\n";
  }
  return 0;
}

int DumpTreeCmd(Session& s, const Args& a) {
  engine::Node* n = nullptr;
  // The command's name counts as a word, so size 2 means a path was given. Without one, `n` stays
  // null and DumpTree prints the whole tree.
  if (a.size() == 2) {
    n = s.world().FindPath(a[1], false);
    if (!n) return s.Fail("dump-tree " + a[1] + ": no node at that path");
  }
  DumpTree(s.world(), n, s.out());
  return 0;
}

int Screenshot(Session& s, const Args& a) {
  std::string e;
  // Uses Error, not Fail: an image that cannot be saved is a command that could not run (exit code
  // 2), not an unmet expectation.
  if (!backends::sdl::SaveScreenshotPng(s.world(), a[1], &e)) return s.Error("screenshot " + a[1] + ": " + e);
  return 0;
}

int DumpBoard(Session& s, const Args&) {
  // Each game's registered dump is a candidate; the failure below means that none recognised the
  // open screen.
  if (DumpOpenBoard(s)) return 0;
  return s.Fail("dump-board: no game board on this screen (" + s.world().sceneName() + ")");
}

// The two numbers are the fewest and most arguments, not counting the name. The actions rely on
// them when they index `a` without testing its size. An empty check means that any words will do,
// and AfterLaunch marks the rows that need a running scene.
const bool kRegistered = AddRows({
    {"wait", 1, 1, When::AnyTime, CheckWait, Wait},
    {"frames", 1, 1, When::AnyTime, CheckFrames, FramesCmd},
    {"expect-text", 2, 2, When::AfterLaunch, {}, ExpectText},
    {"expect-active", 2, 2, When::AfterLaunch,
     [](const Args& a) { return IsBool(a[2]) ? "" : std::string("expect-active takes true or false"); }, ExpectActive},
    {"expect-pref-int", 2, 2, When::AnyTime, CheckInt32, ExpectPrefInt},
    {"expect-pref-text", 2, 2, When::AnyTime, {}, ExpectPrefText},
    {"expect-no-pref", 1, 1, When::AnyTime, {}, ExpectNoPref},
    {"expect-scene", 1, 1, When::AfterLaunch, {}, ExpectScene},
    {"dump-prefs", 0, 0, When::AnyTime, {}, DumpPrefs},
    {"dump-board", 0, 0, When::AfterLaunch, {}, DumpBoard},
    {"dump-tree", 0, 1, When::AfterLaunch, {}, DumpTreeCmd},
    {"screenshot", 1, 1, When::AfterLaunch, CheckPng, Screenshot},
});

}  // namespace

}  // namespace app::driver
