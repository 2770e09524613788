// The network: waiting for HTTP answers.
#include <chrono>
#include <sstream>
#include <thread>

#include "app/AppHost.h"
#include "app/driver/Driver.h"
#include "engine/Http.h"
#include "engine/World.h"

namespace app::driver {

namespace {

constexpr double kDefaultSeconds = 10;
constexpr double kMaxSeconds = 600;

std::string CheckWaitHttp(const Args& a) {
  double v = 0;
  if (a.size() < 2) return "";
  return ToFloat(a[1], v) && v > 0 && v <= kMaxSeconds ? "" : "wait-http needs seconds (more than 0, at most 600)";
}

// Frames (each 1/60 s of game time) until no HTTP request is in flight; FAIL after the seconds
// of real time. While requests wait, each frame also takes 1/60 s of real time, so the game
// moves no faster than the network does.
int WaitHttp(Session& s, const Args& a) {
  double limit = kDefaultSeconds;
  if (a.size() == 2) ToFloat(a[1], limit);
  engine::IHttp* http = s.host().http();
  if (!http) return 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
  s.Frames(1);
  while (http->InFlight() > 0 && !s.world().quitRequested) {
    if (std::chrono::steady_clock::now() > end) {
      std::ostringstream why;
      why << "wait-http: " << http->InFlight() << " request(s) still in flight after " << limit << " s";
      return s.Fail(why.str());
    }
    std::this_thread::sleep_for(std::chrono::microseconds(16667));
    s.Frames(1);
  }
  return 0;
}

const bool kRegistered = AddRows({
    {"wait-http", 0, 1, When::AfterLaunch, CheckWaitHttp, WaitHttp},
});

}  // namespace

}  // namespace app::driver
