// soak STEPS SEED: random taps on the buttons a player could press at that moment, on whatever
// screen they lead to, with now and then the back key and a pause. Every step is printed as the
// script line that does it, so a run that ends in a fault can be played again line for line.
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "app/driver/Driver.h"
#include "app/driver/Finger.h"
#include "engine/Node.h"
#include "engine/Presentation.h"
#include "engine/World.h"

namespace app::driver {

namespace {

constexpr long long kMaxSteps = 10'000'000;

void Buttons(engine::Node& n, std::vector<engine::Node*>& out) {
  if (!n.activeSelf()) return;
  if (auto* b = n.GetComponent<engine::Button>(); b && b->IsInteractable()) out.push_back(&n);
  for (auto& c : n.children()) Buttons(*c, out);
}

std::string Quoted(const std::string& text) {
  std::string q = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') q += '\\';
    q += c;
  }
  return q + "\"";
}

std::string CheckSoak(const Args& a) {
  long long steps = 0, seed = 0;
  return ToInt(a[1], steps) && steps >= 0 && steps <= kMaxSteps && ToInt(a[2], seed) && seed >= 0
             ? ""
             : "soak needs STEPS (0 to 10000000) and a SEED >= 0";
}

int Soak(Session& s, const Args& a) {
  long long steps = 0, seed = 0;
  ToInt(a[1], steps);
  ToInt(a[2], seed);
  // Its own generator: the game's random source draws exactly as it would in play.
  std::mt19937_64 rng(static_cast<uint64_t>(seed));
  std::vector<engine::Node*> buttons;
  std::string scene;
  for (long long i = 0; i < steps && !s.world().quitRequested; ++i) {
    if (s.world().sceneName() != scene) {
      scene = s.world().sceneName();
      s.out() << "# scene " << scene << "\n";
    }
    buttons.clear();
    Buttons(s.world().root(), buttons);
    const uint64_t roll = rng() % 100;
    if (roll < 3 || buttons.empty()) {
      s.out() << "key back\n";
      s.world().QueueBack();
      s.Frames(1);
    } else {
      engine::Node* n = buttons[static_cast<size_t>(rng() % buttons.size())];
      s.out() << "tap " << Quoted(n->FullPath()) << "\n";
      Tap(s, ScreenPointOf(s.world(), n));
    }
    const long long pause = static_cast<long long>(rng() % 20);
    if (pause > 0) {
      s.out() << "frames " << pause << "\n";
      s.Frames(pause);
    }
    s.out().flush();
  }
  return 0;
}

const bool kRegistered = AddRows({{"soak", 2, 2, When::AfterLaunch, CheckSoak, Soak}});

}  // namespace

}  // namespace app::driver
