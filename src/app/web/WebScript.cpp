// The automation driver on the live page: the same script language as the headless driver,
// played over real frames (a `wait` lasts its seconds of the page's clock), without a new
// launch unless the script says `launch`.
#include <emscripten/emscripten.h>

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "app/TreeDump.h"
#include "app/web/WebApp.h"
#include "engine/Node.h"
#include "engine/Presentation.h"
#include "engine/Random.h"
#include "engine/Store.h"
#include "services/KV_Ads.h"

EM_JS(void, pp_script_done, (int token, int code, const char* output),
      { Module.ppPage.scriptDone(token, code, UTF8ToString(output)); });

namespace app::web {

namespace {

bool SplitWords(const std::string& line, std::vector<std::string>& words, std::string& error) {
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    if (c == '#') break;
    std::string w;
    if (c == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char d = line[i++];
        if (d == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
          w += line[i++];
        } else if (d == '"') {
          closed = true;
          break;
        } else {
          w += d;
        }
      }
      if (!closed) {
        error = "unclosed quote";
        return false;
      }
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') w += line[i++];
    }
    words.push_back(std::move(w));
  }
  return true;
}

bool ToInt(const std::string& s, long long& v) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool ToFloat(const std::string& s, double& v) {
  if (s.empty()) return false;
  char* end = nullptr;
  v = std::strtod(s.c_str(), &end);
  return end == s.c_str() + s.size() && std::isfinite(v);
}

// Argument counts; commands of the headless driver that need its machine (files, a fake
// clock, a screen size) are refused with a clear line rather than skipped.
struct Arity {
  const char* name;
  int min, max;
};
constexpr Arity kCommands[] = {
    {"seed", 1, 1},        {"device-language", 1, 1}, {"online", 1, 1},      {"ads", 1, 1},
    {"pref-int", 2, 2},    {"pref-text", 2, 2},       {"launch", 0, 0},      {"relaunch", 0, 0},
    {"wait", 1, 1},        {"frames", 1, 1},          {"tap", 1, 3},         {"press", 1, 3},
    {"release", 1, 3},     {"drag", 2, 2},            {"swipe", 1, 1},       {"key", 1, 1},
    {"focus", 1, 1},       {"expect-text", 2, 2},     {"expect-active", 2, 2}, {"expect-pref-int", 2, 2},
    {"expect-pref-text", 2, 2}, {"expect-no-pref", 1, 1}, {"expect-scene", 1, 1}, {"dump-prefs", 0, 0},
    {"dump-tree", 0, 1},
};
constexpr const char* kHeadlessOnly[] = {"data-dir", "now", "screen", "screenshot", "safe-area", "wait-http"};

std::string CheckLine(const std::vector<std::string>& a) {
  for (const char* h : kHeadlessOnly)
    if (a[0] == h) return "'" + a[0] + "' works only in the headless driver";
  const Arity* c = nullptr;
  for (const auto& k : kCommands)
    if (a[0] == k.name) c = &k;
  if (!c) return "unknown command '" + a[0] + "'";
  int n = static_cast<int>(a.size()) - 1;
  if (n < c->min || n > c->max) return "wrong number of arguments for '" + a[0] + "'";
  long long iv = 0;
  double fv = 0;
  const std::string& cmd = a[0];
  auto isBool = [](const std::string& s) { return s == "true" || s == "false"; };
  if (cmd == "seed" && (!ToInt(a[1], iv) || iv < 0)) return "seed needs a whole number >= 0";
  if ((cmd == "online" || cmd == "focus") && !isBool(a[1])) return cmd + " takes true or false";
  if (cmd == "expect-active" && !isBool(a[2])) return "expect-active takes true or false";
  if (cmd == "ads" && a[1] != "fill" && a[1] != "nofill") return "ads takes fill or nofill";
  if ((cmd == "pref-int" || cmd == "expect-pref-int") && (!ToInt(a[2], iv) || iv < INT32_MIN || iv > INT32_MAX))
    return cmd + " needs a 32-bit whole number";
  if (cmd == "wait" && (!ToFloat(a[1], fv) || fv < 0 || fv > 86400)) return "wait needs seconds (0 to 86400)";
  if (cmd == "frames" && (!ToInt(a[1], iv) || iv < 0 || iv > 10'000'000)) return "frames needs a whole number >= 0";
  if ((cmd == "tap" || cmd == "press" || cmd == "release") && n != 1 &&
      (n != 3 || !ToFloat(a[2], fv) || !ToFloat(a[3], fv)))
    return cmd + " takes PATH or PATH DX DY";
  if (cmd == "swipe" && a[1] != "left" && a[1] != "right" && a[1] != "up" && a[1] != "down")
    return "swipe takes left, right, up or down";
  if (cmd == "key" && a[1] != "back") return "key takes back";
  return "";
}

engine::Vec2 ScreenPointOf(engine::World& w, engine::Node* n, float dx, float dy) {
  engine::Vec2 c = (n->RectMin() + n->RectMax()) * 0.5f;
  return w.WorldToScreen(n->LocalToWorldPoint({c.x + dx, c.y + dy}));
}

std::optional<engine::IPrefsStore::Entry> FindPref(const std::string& key) {
  for (auto& e : engine::PlayerPrefs::Store().All())
    if (e.key == key) return e;
  return std::nullopt;
}

}  // namespace

bool ScriptRun::Start(int token, const std::string& text, std::string& error) {
  if (running()) {
    pp_script_done(token, 2, "error: a script is already running on this page\n");
    return false;
  }
  lines_.clear();
  actions_.clear();
  next_ = 0;
  framesLeft_ = 0;
  waitUntilMs_ = -1;
  out_.str("");
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    Line l{number, {}};
    std::string e;
    if (SplitWords(raw, l.words, e)) {
      if (l.words.empty()) continue;
      e = CheckLine(l.words);
    }
    if (!e.empty()) {
      error = "error: line " + std::to_string(number) + ": " + e + "\n";
      pp_script_done(token, 2, error.c_str());
      return false;
    }
    lines_.push_back(std::move(l));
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

void ScriptRun::Finish(int code) {
  const int token = token_;
  token_ = 0;
  actions_.clear();
  std::string out = out_.str();
  pp_script_done(token, code, out.c_str());
}

void ScriptRun::BeforeFrame(WebApp& app, double nowMs) {
  if (!running()) return;
  while (framesLeft_ == 0) {
    if (waitUntilMs_ >= 0) {
      if (nowMs < waitUntilMs_) return;  // this frame is one of the wait's
      waitUntilMs_ = -1;
    }
    if (!actions_.empty()) {
      Action a = std::move(actions_.front());
      actions_.pop_front();
      if (a.before) a.before();
      framesLeft_ = a.frames;
      continue;
    }
    if (next_ >= lines_.size()) {
      Finish(0);
      return;
    }
    const Line& l = lines_[next_++];
    line_ = l.number;
    int rc = Do(app, l.words);
    if (rc != 0) {
      Finish(rc);
      return;
    }
    if (l.words[0] == "wait" && waitUntilMs_ >= 0) waitUntilMs_ += nowMs;
  }
}

void ScriptRun::AfterFrame(WebApp&) {
  if (running() && framesLeft_ > 0) --framesLeft_;
}

int ScriptRun::Do(WebApp& app, const std::vector<std::string>& a) {
  const std::string& cmd = a[0];
  auto& w = app.world();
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
    w.platform.adsFill = a[1] == "fill";
  } else if (cmd == "pref-int") {
    ToInt(a[2], iv);
    engine::PlayerPrefs::SetInt(a[1], static_cast<int32_t>(iv));
  } else if (cmd == "pref-text") {
    engine::PlayerPrefs::SetString(a[1], a[2]);
  } else if (cmd == "launch" || cmd == "relaunch") {
    std::optional<uint64_t> seed = seed_;
    seed_.reset();
    if (!app.Launch(seed)) return Error("the start scene does not exist");
  } else if (cmd == "focus") {
    KV_Ads::NotifyApplicationFocus(a[1] == "true");
  } else if (cmd == "wait") {
    ToFloat(a[1], fv);
    waitUntilMs_ = fv * 1000.0;  // made absolute by the caller
  } else if (cmd == "frames") {
    ToInt(a[1], iv);
    framesLeft_ = static_cast<int>(iv);
  } else if (cmd == "tap" || cmd == "press" || cmd == "release") {
    engine::Node* n = w.FindPath(a[1]);
    if (!n) return Fail(cmd + " " + a[1] + ": no active node at that path");
    float dx = 0, dy = 0;
    if (a.size() == 4) {
      ToFloat(a[2], fv);
      dx = static_cast<float>(fv);
      ToFloat(a[3], fv);
      dy = static_cast<float>(fv);
    }
    engine::Vec2 p = ScreenPointOf(w, n, dx, dy);
    auto queue = [&app, p](engine::RawPointer::Kind k) {
      return Action{[&app, p, k] { app.world().QueuePointer({k, 0, p}); }, 1};
    };
    if (cmd != "release") actions_.push_back(queue(engine::RawPointer::Kind::Down));
    if (cmd != "press") actions_.push_back(queue(engine::RawPointer::Kind::Up));
  } else if (cmd == "drag" || cmd == "swipe") {
    engine::Vec2 from, to;
    int steps = 12;
    if (cmd == "drag") {
      engine::Node* f = w.FindPath(a[1]);
      if (!f) return Fail("drag " + a[1] + ": no active node at that path");
      engine::Node* t = w.FindPath(a[2]);
      if (!t) return Fail("drag to " + a[2] + ": no active node at that path");
      from = ScreenPointOf(w, f, 0, 0);
      to = ScreenPointOf(w, t, 0, 0);
    } else {
      engine::Vec2 s = w.screenSize(), c = s * 0.5f;
      float d = std::min(s.x, s.y) * 0.2f;
      engine::Vec2 dir = a[1] == "left" ? engine::Vec2{-1, 0} : a[1] == "right" ? engine::Vec2{1, 0}
                         : a[1] == "up" ? engine::Vec2{0, 1} : engine::Vec2{0, -1};
      from = c - dir * d;
      to = c + dir * d;
      steps = 6;
    }
    using K = engine::RawPointer::Kind;
    actions_.push_back({[&app, from] { app.world().QueuePointer({K::Down, 0, from}); }, 1});
    for (int i = 1; i <= steps; ++i) {
      engine::Vec2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
      actions_.push_back({[&app, p] { app.world().QueuePointer({K::Move, 0, p}); }, 1});
    }
    actions_.push_back({[&app, to] { app.world().QueuePointer({K::Up, 0, to}); }, 1});
  } else if (cmd == "key") {
    actions_.push_back({[&app] { app.world().QueueBack(); }, 1});
  } else if (cmd == "expect-text") {
    engine::Node* n = w.FindPath(a[1], false);
    if (!n) return Fail("expect-text " + a[1] + ": no node at that path");
    auto* label = n->GetComponent<engine::Label>();
    if (!label) return Fail("expect-text " + a[1] + ": the node has no text");
    if (label->text != a[2]) return Fail("expect-text " + a[1] + ": expected \"" + a[2] + "\", found \"" + label->text + "\"");
  } else if (cmd == "expect-active") {
    engine::Node* n = w.FindPath(a[1], false);
    bool active = n && n->activeInHierarchy();
    if (active != (a[2] == "true"))
      return Fail("expect-active " + a[1] + ": expected " + a[2] + ", found " +
                  (n ? (active ? "true" : "false") : "no such node"));
  } else if (cmd == "expect-pref-int" || cmd == "expect-pref-text") {
    auto e = FindPref(a[1]);
    if (!e) return Fail(cmd + " " + a[1] + ": no such key");
    if (cmd == "expect-pref-int") {
      ToInt(a[2], iv);
      if (!e->isInt) return Fail(cmd + " " + a[1] + ": holds text \"" + e->textValue + "\"");
      if (e->intValue != iv) return Fail(cmd + " " + a[1] + ": expected " + a[2] + ", found " + std::to_string(e->intValue));
    } else {
      if (e->isInt) return Fail(cmd + " " + a[1] + ": holds the number " + std::to_string(e->intValue));
      if (e->textValue != a[2]) return Fail(cmd + " " + a[1] + ": expected \"" + a[2] + "\", found \"" + e->textValue + "\"");
    }
  } else if (cmd == "expect-no-pref") {
    if (engine::PlayerPrefs::Store().HasKey(a[1])) return Fail("expect-no-pref " + a[1] + ": the key is there");
  } else if (cmd == "expect-scene") {
    if (w.sceneName() != a[1]) return Fail("expect-scene: expected " + a[1] + ", found " + w.sceneName());
  } else if (cmd == "dump-prefs") {
    for (auto& e : engine::PlayerPrefs::Store().All()) {
      if (e.isInt) out_ << e.key << "\tint\t" << e.intValue << "\n";
      else out_ << e.key << "\ttext\t" << e.textValue << "\n";
    }
  } else if (cmd == "dump-tree") {
    engine::Node* n = nullptr;
    if (a.size() == 2) {
      n = w.FindPath(a[1], false);
      if (!n) return Fail("dump-tree " + a[1] + ": no node at that path");
    }
    DumpTree(w, n, out_);
  }
  return 0;
}

}  // namespace app::web
