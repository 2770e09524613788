// The automation driver on the live page: the headless driver's command table, played over
// real frames (a `wait` or `frames` runs the page's own frames), without a new launch unless
// the script says `launch`. The commands about the launch and the device are the page's own.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <sstream>

#include "app/driver/Driver.h"
#include "app/driver/ScriptText.h"
#include "app/web/WebApp.h"
#include "engine/Random.h"
#include "engine/Store.h"
#include "services/KV_Ads.h"

// UTF8ToString copies the output into a JavaScript string during the call, so the caller's buffer
// need not outlive it.
EM_JS(void, pp_script_done, (int token, int code, const char* output),
      { Module.ppPage.scriptDone(token, code, UTF8ToString(output)); });

namespace app::web {

namespace {

using driver::ToFloat;
using driver::ToInt;

// The page's own commands (the launch and the device); the rest come from the driver's table.
struct Arity {
  const char* name;
  int min, max;
};
// A name listed here needs its own branch in ScriptRun::Do; without one it would go to FindRow
// there, which returns null for a name the table lacks.
constexpr Arity kPageCommands[] = {
    {"seed", 1, 1},      {"device-language", 1, 1}, {"online", 1, 1},   {"ads", 1, 1},  {"pref-int", 2, 2},
    {"pref-text", 2, 2}, {"launch", 0, 0},          {"relaunch", 0, 0}, {"wait", 1, 1}, {"frames", 1, 1},
    {"focus", 1, 1},     {"safe-area", 4, 4},
};
// Commands that need the headless machine (files, a fake clock, a chosen screen size).
constexpr const char* kHeadlessOnly[] = {"data-dir", "now", "screen"};

const Arity* PageCommand(const std::string& name) {
  for (const auto& k : kPageCommands)
    if (name == k.name) return &k;
  return nullptr;
}

// Start runs this over the whole script before its first command, so a bad last line stops the
// script with nothing changed. Do relies on it and ignores the results of ToInt and ToFloat. It
// needs at least one word, which ParseLines ensures by skipping empty lines.
std::string CheckLine(const std::vector<std::string>& a) {
  for (const char* h : kHeadlessOnly)
    if (a[0] == h) return "'" + a[0] + "' works only in the headless driver";
  const int n = static_cast<int>(a.size()) - 1;
  const Arity* c = PageCommand(a[0]);
  if (!c) return driver::CheckTableLine(a);
  if (n < c->min || n > c->max) return "wrong number of arguments for '" + a[0] + "'";
  long long iv = 0;
  double fv = 0;
  const std::string& cmd = a[0];
  if (cmd == "seed" && (!ToInt(a[1], iv) || iv < 0)) return "seed needs a whole number >= 0";
  if ((cmd == "online" || cmd == "focus") && !driver::IsBool(a[1])) return cmd + " takes true or false";
  if (cmd == "ads" && a[1] != "fill" && a[1] != "nofill") return "ads takes fill or nofill";
  // a[1] is the key and a[2] the value; the range keeps the cast to int32_t in Do exact.
  if (cmd == "pref-int" && (!ToInt(a[2], iv) || iv < INT32_MIN || iv > INT32_MAX))
    return cmd + " needs a 32-bit whole number";
  if (cmd == "wait" && (!ToFloat(a[1], fv) || fv < 0 || fv > 86400)) return "wait needs seconds (0 to 86400)";
  if (cmd == "frames" && (!ToInt(a[1], iv) || iv < 0 || iv > 10'000'000)) return "frames needs a whole number >= 0";
  // Whether the insets fit is left to Do, which compares them with the screen size at that moment.
  if (cmd == "safe-area")
    for (size_t i = 1; i <= 4; ++i)
      if (!ToInt(a[i], iv) || iv < 0 || iv > 8192) return "safe-area needs TOP BOTTOM LEFT RIGHT in whole pixels >= 0";
  return "";
}

// What the table's rows see: the live game; their own frames are steps of 1/60 s.
class PageSession : public driver::Session {
 public:
  PageSession(WebApp& app, std::ostream& out, int line) : app_(app), out_(out), line_(line) {}
  engine::World& world() override { return app_.world(); }
  AppHost& host() override { return app_.host(); }
  std::ostream& out() override { return out_; }
  int Fail(const std::string& what) override {
    out_ << "FAIL line " << line_ << ": " << what << "\n";
    return 1;
  }
  int Error(const std::string& what) override {
    out_ << "error: line " << line_ << ": " << what << "\n";
    return 2;
  }
  // These steps run at once inside one BeforeFrame call, with no Draw between them: 6 frames move
  // the game 0.1 s ahead within a single page frame. The script's own `frames` command instead
  // counts page frames through framesLeft_.
  void Frames(long long n) override {
    for (long long i = 0; i < n && !world().quitRequested; ++i) world().Step(1.0f / 60);
  }

 private:
  WebApp& app_;
  std::ostream& out_;
  int line_;
};

}  // namespace

// The token must not be 0, which running() reads as idle. A refusal is reported under the new
// token, so a script already running keeps its state and its own token.
bool ScriptRun::Start(int token, const std::string& text, std::string& error) {
  if (running()) {
    pp_script_done(token, 2, "error: a script is already running on this page\n");
    return false;
  }
  // seed_ is not cleared here: a seed set by an earlier script holds until the next launch.
  lines_.clear();
  next_ = 0;
  framesLeft_ = 0;
  waitUntilMs_ = -1;
  out_.str("");
  std::string e;
  if (!driver::ParseLines(text, CheckLine, lines_, e)) {
    error = "error: " + e + "\n";
    pp_script_done(token, 2, error.c_str());
    return false;
  }
  token_ = token;
  return true;
}

int ScriptRun::Fail(const std::string& what) {
  out_ << "FAIL line " << line_ << ": " << what << "\n";
  return 1;
}

int ScriptRun::Error(const std::string& what) {
  out_ << "error: line " << line_ << ": " << what << "\n";
  return 2;
}

// The token is cleared and the output copied before the page is told, so a page that starts its
// next script from that callback finds this run idle and may reset out_.
void ScriptRun::Finish(int code) {
  const int token = token_;
  token_ = 0;
  std::string out = out_.str();
  pp_script_done(token, code, out.c_str());
}

void ScriptRun::BeforeFrame(WebApp& app, double nowMs) {
  if (!running()) return;
  // Commands run back to back within one page frame until `frames` or `wait` holds them up;
  // `frames 0` and `wait 0` don't.
  while (framesLeft_ == 0) {
    if (waitUntilMs_ >= 0) {
      if (nowMs < waitUntilMs_) return;  // this frame is one of the wait's
      waitUntilMs_ = -1;
    }
    // Reached only when the last wait or frame count has run out, so a script ending in `frames 5`
    // is reported done after those five frames.
    if (next_ >= lines_.size()) {
      Finish(0);
      return;
    }
    const Line& l = lines_[next_++];
    // Set before Do, so that Fail, Error and the PageSession name the right line.
    line_ = l.number;
    int rc = Do(app, l.words);
    if (rc != 0) {
      Finish(rc);
      return;
    }
    // Do leaves the length in milliseconds and the page clock is added here: `wait 1.5` at 2000 ms
    // gives 3500, and the first frame at or past that goes on.
    if (l.words[0] == "wait" && waitUntilMs_ >= 0) waitUntilMs_ += nowMs;
  }
}

void ScriptRun::AfterFrame(WebApp&) {
  // The frame in which `frames` was read counts too: `frames 2` drops to 1 after that frame and to
  // 0 after the next, and the third frame's BeforeFrame reads on.
  if (running() && framesLeft_ > 0) --framesLeft_;
}

// Returns 0 to go on; any other code ends the script with that code, 1 from Fail and 2 from Error.
int ScriptRun::Do(WebApp& app, const std::vector<std::string>& a) {
  const std::string& cmd = a[0];
  long long iv = 0;
  double fv = 0;
  if (cmd == "seed") {
    ToInt(a[1], iv);
    seed_ = static_cast<uint64_t>(iv);
  } else if (cmd == "device-language") {
    app.SetLanguage(a[1]);
  } else if (cmd == "online") {
    app.device().ForceOnline(a[1] == "true");
  } else if (cmd == "ads") {
    app.world().platform.adsFill = a[1] == "fill";
  } else if (cmd == "pref-int") {
    ToInt(a[2], iv);
    engine::PlayerPrefs::SetInt(a[1], static_cast<int32_t>(iv));
  } else if (cmd == "pref-text") {
    engine::PlayerPrefs::SetString(a[1], a[2]);
  } else if (cmd == "launch" || cmd == "relaunch") {
    // A seed serves one launch. With no new `seed` line the next launch passes none, and
    // WebApp::Launch asks for a fresh one.
    std::optional<uint64_t> seed = seed_;
    seed_.reset();
    // Launch replaces the host and its world, so no reference to the old ones may be kept across
    // it. The run itself goes on, since it belongs to WebApp.
    if (!app.Launch(seed)) return Error("the start scene does not exist");
  } else if (cmd == "focus") {
    KV_Ads::NotifyApplicationFocus(a[1] == "true");
  } else if (cmd == "safe-area") {
    float v[4];
    for (size_t i = 0; i < 4; ++i) {
      ToInt(a[i + 1], iv);
      v[i] = static_cast<float>(iv);
    }
    const engine::Vec2 screen = app.world().screenSize();
    // Insets that exactly fill the screen are refused too: at a height of 1920, 1000 and 920 fail
    // while 1000 and 919 pass.
    if (v[0] + v[1] >= screen.y || v[2] + v[3] >= screen.x) return Error("safe-area insets leave no room on this screen");
    // With true, insets the page reports later are ignored.
    app.SafeArea(v[0], v[1], v[2], v[3], true);
  } else if (cmd == "wait") {
    ToFloat(a[1], fv);
    waitUntilMs_ = fv * 1000.0;  // made absolute by the caller
  } else if (cmd == "frames") {
    ToInt(a[1], iv);
    framesLeft_ = static_cast<int>(iv);
  } else {
    PageSession session(app, out_, line_);
    // The row exists, as CheckTableLine found it when the script was parsed.
    return driver::FindRow(cmd)->run(session, a);
  }
  return 0;
}

}  // namespace app::web
