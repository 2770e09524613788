#include "app/Script.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <ostream>
#include <sstream>

#include "app/AppHost.h"
#include "app/GameBoards.h"
#include "app/TreeDump.h"
#include "backends/sdl/Screenshot.h"
#include "backends/headless/Doubles.h"
#include "engine/Log.h"
#include "engine/Presentation.h"
#include "engine/Random.h"
#include "core/GameData.h"
#include "services/GameConfig.h"
#include "services/KV_Ads.h"
#include "engine/Messages.h"

namespace app {

namespace {

constexpr float kFrame = 1.0f / 60;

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
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool ToFloat(const std::string& s, double& v) {
  if (s.empty()) return false;
  try {
    size_t used = 0;
    v = std::stod(s, &used);
    return used == s.size();
  } catch (...) {
    return false;
  }
}

bool IsBool(const std::string& s) { return s == "true" || s == "false"; }

// Argument count range of every command; the shapes are checked in CheckLine.
const std::map<std::string, std::pair<int, int>>& Commands() {
  static const std::map<std::string, std::pair<int, int>> c = {
      {"seed", {1, 1}},          {"data-dir", {1, 1}},       {"device-language", {1, 1}},
      {"online", {1, 1}},        {"ads", {1, 1}},            {"now", {1, 1}},
      {"screen", {2, 2}},        {"pref-int", {2, 2}},       {"pref-text", {2, 2}},
      {"launch", {0, 0}},        {"wait", {1, 1}},           {"frames", {1, 1}},
      {"tap", {1, 3}},           {"press", {1, 3}},          {"release", {1, 3}},
      {"drag", {2, 2}},          {"swipe", {1, 1}},          {"key", {1, 1}},
      {"expect-text", {2, 2}},   {"expect-active", {2, 2}},  {"expect-pref-int", {2, 2}},
      {"expect-pref-text", {2, 2}}, {"expect-no-pref", {1, 1}}, {"expect-scene", {1, 1}},
      {"relaunch", {0, 0}},      {"focus", {1, 1}},
      {"dump-prefs", {0, 0}},    {"dump-tree", {0, 1}},      {"screenshot", {1, 1}},
      {"dump-board", {0, 0}},    {"shoot", {1, 1}},
  };
  return c;
}

std::string CheckLine(const ScriptLine& l) {
  const std::string& cmd = l.words[0];
  auto it = Commands().find(cmd);
  if (it == Commands().end()) return "unknown command '" + cmd + "'";
  int n = static_cast<int>(l.words.size()) - 1;
  if (n < it->second.first || n > it->second.second) return "wrong number of arguments for '" + cmd + "'";
  auto& a = l.words;
  long long iv = 0;
  double fv = 0;
  if (cmd == "seed" && (!ToInt(a[1], iv) || iv < 0)) return "seed needs a whole number >= 0";
  if ((cmd == "online") && !IsBool(a[1])) return "online takes true or false";
  if ((cmd == "focus") && !IsBool(a[1])) return "focus takes true or false";
  if (cmd == "expect-active" && !IsBool(a[2])) return "expect-active takes true or false";
  if (cmd == "ads" && a[1] != "fill" && a[1] != "nofill") return "ads takes fill or nofill";
  if (cmd == "now" && !engine::DateTime::Parse(a[1])) return "now needs a date-time like 2026-01-01T10:00:00";
  if (cmd == "screen") {
    long long w = 0, h = 0;
    if (!ToInt(a[1], w) || !ToInt(a[2], h) || w < 16 || h < 16 || w > 8192 || h > 8192)
      return "screen needs a width and a height in pixels (16 to 8192)";
  }
  if ((cmd == "pref-int" || cmd == "expect-pref-int") && (!ToInt(a[2], iv) || iv < INT32_MIN || iv > INT32_MAX))
    return cmd + " needs a 32-bit whole number";
  if (cmd == "wait" && (!ToFloat(a[1], fv) || fv < 0 || fv > 86400)) return "wait needs seconds (0 to 86400)";
  if (cmd == "frames" && (!ToInt(a[1], iv) || iv < 0 || iv > 10'000'000)) return "frames needs a whole number >= 0";
  if ((cmd == "tap" || cmd == "press" || cmd == "release") && n != 1) {
    if (n != 3 || !ToFloat(a[2], fv) || !ToFloat(a[3], fv)) return cmd + " takes PATH or PATH DX DY";
  }
  if (cmd == "swipe" && a[1] != "left" && a[1] != "right" && a[1] != "up" && a[1] != "down")
    return "swipe takes left, right, up or down";
  if (cmd == "key" && a[1] != "back") return "key takes back";
  if (cmd == "shoot" && (!ToInt(a[1], iv) || iv < 0 || iv > 5)) return "shoot takes a column 0 to 5";
  if (cmd == "screenshot" && (a[1].size() < 5 || a[1].substr(a[1].size() - 4) != ".png"))
    return "screenshot needs a FILE.png";
  return "";
}

class Runner {
 public:
  Runner(const Options& opt, std::ostream& out, std::ostream& err) : opt_(opt), out_(out), err_(err) {
    language_ = opt.lang.empty() ? "English" : opt.lang;
    online_ = !opt.offline;
    adsFill_ = opt.adsFill;
    dataDir_ = opt.dataDir;
    clock_ = engine::DateTime::FromCivil(2026, 1, 1, 10, 0, 0);
    if (opt.seed) engine::Random::InitState(*opt.seed);
    MakeHost();
  }

  ~Runner() {
    host_.reset();
    if (!tempDir_.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(tempDir_, ec);
    }
  }

  // A fresh process on the same device and data folder.
  void MakeHost() {
    engine::Vec2 screen = host_ ? host_->world().screenSize() : engine::Vec2{1080, 1920};
    host_.reset();
    // Each run starts like a fresh process, also when tests run several in one.
    GameData::ResetToDefaults();
    GameConfig::ResetToDefaults();
    host_ = std::make_unique<AppHost>();
    auto& w = host_->world();
    auto device = std::make_unique<backends::headless::FakeDevice>();
    device_ = device.get();
    device_->language = language_;
    device_->reachability = online_ ? engine::Reachability::ViaLocalAreaNetwork : engine::Reachability::NotReachable;
    device_->appVersion = PP_VERSION;
    auto http = std::make_unique<backends::headless::FakeHttp>();
    http->offline = true;  // no network in headless play
    host_->SetAudio(std::make_unique<backends::headless::RecordingAudio>(&w));
    host_->SetHaptics(std::make_unique<backends::headless::RecordingHaptics>());
    host_->SetDevice(std::move(device));
    host_->SetHttp(std::move(http));
    host_->setup().dataDir = dataDir_;
    host_->setup().configPath = opt_.configPath;
    host_->setup().startScene = opt_.scene;
    w.platform.adsFill = adsFill_;
    if (opt_.adsDelay) w.platform.adsFillDelay = *opt_.adsDelay;
    w.SetClockStart(clock_);
    w.SetScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
  }

  void EnsureDataDir() {
    if (!dataDir_.empty()) return;
    std::string tmpl = (std::filesystem::temp_directory_path() / "pocket-puzzles-XXXXXX").string();
    if (char* made = mkdtemp(tmpl.data())) tempDir_ = dataDir_ = made;
    host_->setup().dataDir = dataDir_;
  }

  int Run(const std::vector<ScriptLine>& lines) {
    for (auto& l : lines) {
      line_ = l.number;
      int rc = Do(l.words);
      if (rc != 0) return rc;
      if (host_->world().quitRequested) break;
    }
    return 0;
  }

 private:
  int Fail(const std::string& what) {
    out_ << "FAIL line " << line_ << ": " << what << "\n";
    return 1;
  }
  int Error(const std::string& what) {
    err_ << "error: line " << line_ << ": " << what << "\n";
    return 2;
  }
  void Frames(long long n) {
    for (long long i = 0; i < n && !host_->world().quitRequested; ++i) host_->world().Step(kFrame);
  }
  bool BeforeLaunch(const std::string& cmd) {
    if (!host_->launched()) return true;
    err_ << "error: line " << line_ << ": '" << cmd << "' must come before launch\n";
    return false;
  }

  engine::Vec2 ScreenPointOf(engine::Node* n, float dx, float dy) {
    engine::Vec2 c = (n->RectMin() + n->RectMax()) * 0.5f;
    return host_->world().WorldToScreen(n->LocalToWorldPoint({c.x + dx, c.y + dy}));
  }

  void Pointer(engine::RawPointer::Kind k, engine::Vec2 p) {
    host_->world().QueuePointer({k, 0, p});
    Frames(1);
  }

  int Do(const std::vector<std::string>& a) {
    const std::string& cmd = a[0];
    auto& w = host_->world();
    long long iv = 0;
    double fv = 0;
    if (cmd == "seed") {
      if (!BeforeLaunch(cmd)) return 2;
      ToInt(a[1], iv);
      engine::Random::InitState(static_cast<uint64_t>(iv));
    } else if (cmd == "data-dir") {
      if (!BeforeLaunch(cmd)) return 2;
      if (preferencesTouched_) return Error("data-dir must come before any pref- command");
      dataDir_ = a[1];
      host_->setup().dataDir = dataDir_;
    } else if (cmd == "device-language") {
      language_ = a[1];
      device_->language = a[1];
    } else if (cmd == "online") {
      online_ = a[1] == "true";
      device_->reachability = online_ ? engine::Reachability::ViaLocalAreaNetwork : engine::Reachability::NotReachable;
    } else if (cmd == "ads") {
      adsFill_ = a[1] == "fill";
      w.platform.adsFill = adsFill_;
    } else if (cmd == "now") {
      if (!BeforeLaunch(cmd)) return 2;
      clock_ = *engine::DateTime::Parse(a[1]);
      w.SetClockStart(clock_);
    } else if (cmd == "screen") {
      long long h = 0;
      ToInt(a[1], iv);
      ToInt(a[2], h);
      w.SetScreenSize(static_cast<int>(iv), static_cast<int>(h));
    } else if (cmd == "pref-int" || cmd == "pref-text") {
      if (!BeforeLaunch(cmd)) return 2;
      EnsureDataDir();
      host_->OpenStores();
      preferencesTouched_ = true;
      if (cmd == "pref-int") {
        ToInt(a[2], iv);
        engine::PlayerPrefs::SetInt(a[1], static_cast<int32_t>(iv));
      } else {
        engine::PlayerPrefs::SetString(a[1], a[2]);
      }
    } else if (cmd == "launch") {
      if (host_->launched()) return Error("launch given twice");
      EnsureDataDir();
      if (!host_->Launch()) return Error("the start scene does not exist");
    } else if (cmd == "relaunch") {
      if (!host_->launched()) return Error("relaunch before launch");
      clock_ = w.Now();
      MakeHost();
      EnsureDataDir();
      if (!host_->Launch()) return Error("the start scene does not exist");
    } else if (cmd == "focus") {
      KV_Ads::NotifyApplicationFocus(a[1] == "true");
    } else if (cmd == "wait") {
      ToFloat(a[1], fv);
      Frames(static_cast<long long>(fv * 60 + 0.5));
    } else if (cmd == "frames") {
      ToInt(a[1], iv);
      Frames(iv);
    } else if (cmd == "tap" || cmd == "press" || cmd == "release") {
      engine::Node* n = w.FindPath(a[1]);
      if (!n) return Fail(cmd + " " + a[1] + ": no active node at that path" + Inactive(a[1]));
      float dx = 0, dy = 0;
      if (a.size() == 4) {
        ToFloat(a[2], fv);
        dx = static_cast<float>(fv);
        ToFloat(a[3], fv);
        dy = static_cast<float>(fv);
      }
      engine::Vec2 p = ScreenPointOf(n, dx, dy);
      if (cmd != "release") Pointer(engine::RawPointer::Kind::Down, p);
      if (cmd != "press") Pointer(engine::RawPointer::Kind::Up, p);
    } else if (cmd == "drag") {
      engine::Node* from = w.FindPath(a[1]);
      if (!from) return Fail("drag " + a[1] + ": no active node at that path" + Inactive(a[1]));
      engine::Node* to = w.FindPath(a[2]);
      if (!to) return Fail("drag to " + a[2] + ": no active node at that path" + Inactive(a[2]));
      engine::Vec2 p0 = ScreenPointOf(from, 0, 0), p1 = ScreenPointOf(to, 0, 0);
      Stroke(p0, p1, 12);
    } else if (cmd == "swipe") {
      engine::Vec2 s = w.screenSize(), c = s * 0.5f;
      float d = std::min(s.x, s.y) * 0.2f;
      engine::Vec2 dir = a[1] == "left" ? engine::Vec2{-1, 0} : a[1] == "right" ? engine::Vec2{1, 0}
                         : a[1] == "up" ? engine::Vec2{0, 1} : engine::Vec2{0, -1};
      Stroke(c - dir * d, c + dir * d, 6);
    } else if (cmd == "key") {
      w.QueueBack();
      Frames(1);
    } else if (cmd == "dump-board") {
      auto board = DumpBoard(w);
      if (!board) return Fail("dump-board: no game board on screen");
      out_ << *board << "end\n";
    } else if (cmd == "shoot") {
      ToInt(a[1], iv);
      auto p = ShootMergeColumnPoint(w, static_cast<int>(iv));
      if (!p) return Fail("shoot " + a[1] + ": no shoot-merge board on screen");
      // A finger: press over the column, a short move along it, release.
      Stroke(*p, *p + engine::Vec2{0, 40}, 4);
    } else if (cmd == "expect-text") {
      engine::Node* n = w.FindPath(a[1], false);
      if (!n) return Fail("expect-text " + a[1] + ": no node at that path");
      auto* label = n->GetComponent<engine::Label>();
      if (!label) return Fail("expect-text " + a[1] + ": the node has no text");
      if (label->text != a[2]) return Fail("expect-text " + a[1] + ": expected \"" + a[2] + "\", found \"" + label->text + "\"");
    } else if (cmd == "expect-active") {
      engine::Node* n = w.FindPath(a[1], false);
      bool active = n && n->activeInHierarchy();
      bool want = a[2] == "true";
      if (active != want)
        return Fail("expect-active " + a[1] + ": expected " + a[2] + ", found " +
                    (n ? (active ? "true" : "false") : "no such node"));
    } else if (cmd == "expect-pref-int") {
      host_->OpenStores();
      ToInt(a[2], iv);
      auto& st = engine::PlayerPrefs::Store();
      if (!st.HasKey(a[1])) return Fail("expect-pref-int " + a[1] + ": no such key");
      auto entry = Find(a[1]);
      if (!entry.isInt) return Fail("expect-pref-int " + a[1] + ": holds text \"" + entry.textValue + "\"");
      if (entry.intValue != iv)
        return Fail("expect-pref-int " + a[1] + ": expected " + a[2] + ", found " + std::to_string(entry.intValue));
    } else if (cmd == "expect-pref-text") {
      host_->OpenStores();
      auto& st = engine::PlayerPrefs::Store();
      if (!st.HasKey(a[1])) return Fail("expect-pref-text " + a[1] + ": no such key");
      auto entry = Find(a[1]);
      if (entry.isInt) return Fail("expect-pref-text " + a[1] + ": holds the number " + std::to_string(entry.intValue));
      if (entry.textValue != a[2])
        return Fail("expect-pref-text " + a[1] + ": expected \"" + a[2] + "\", found \"" + entry.textValue + "\"");
    } else if (cmd == "expect-no-pref") {
      host_->OpenStores();
      if (engine::PlayerPrefs::Store().HasKey(a[1])) return Fail("expect-no-pref " + a[1] + ": the key is there");
    } else if (cmd == "expect-scene") {
      if (w.sceneName() != a[1]) return Fail("expect-scene: expected " + a[1] + ", found " + w.sceneName());
    } else if (cmd == "dump-prefs") {
      host_->OpenStores();
      for (auto& e : engine::PlayerPrefs::Store().All()) {
        if (e.isInt)
          out_ << e.key << "\tint\t" << e.intValue << "\n";
        else
          out_ << e.key << "\ttext\t" << e.textValue << "\n";
      }
    } else if (cmd == "dump-tree") {
      engine::Node* n = nullptr;
      if (a.size() == 2) {
        n = w.FindPath(a[1], false);
        if (!n) return Fail("dump-tree " + a[1] + ": no node at that path");
      }
      DumpTree(w, n, out_);
    } else if (cmd == "screenshot") {
      std::string e;
      if (!backends::sdl::SaveScreenshotPng(w, a[1], &e)) return Error("screenshot " + a[1] + ": " + e);
    }
    return 0;
  }

  engine::IPrefsStore::Entry Find(const std::string& key) {
    for (auto& e : engine::PlayerPrefs::Store().All())
      if (e.key == key) return e;
    return {};
  }

  std::string Inactive(const std::string& path) {
    return host_->world().FindPath(path, false) ? " (it exists but is inactive)" : "";
  }

  void Stroke(engine::Vec2 from, engine::Vec2 to, int steps) {
    auto& w = host_->world();
    w.QueuePointer({engine::RawPointer::Kind::Down, 0, from});
    Frames(1);
    for (int i = 1; i <= steps; ++i) {
      w.QueuePointer({engine::RawPointer::Kind::Move, 0, from + (to - from) * (static_cast<float>(i) / steps)});
      Frames(1);
    }
    w.QueuePointer({engine::RawPointer::Kind::Up, 0, to});
    Frames(1);
  }

  const Options& opt_;
  std::ostream& out_;
  std::ostream& err_;
  std::unique_ptr<AppHost> host_;
  std::string language_, dataDir_, tempDir_;
  bool online_ = true, adsFill_ = true;
  engine::DateTime clock_;
  backends::headless::FakeDevice* device_ = nullptr;
  int line_ = 0;
  bool preferencesTouched_ = false;
};

}  // namespace

bool ParseScript(const std::string& text, std::vector<ScriptLine>& out, std::string& error) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    ScriptLine l;
    l.number = number;
    std::string e;
    if (!SplitWords(line, l.words, e)) {
      error = "line " + std::to_string(number) + ": " + e;
      return false;
    }
    if (l.words.empty()) continue;
    e = CheckLine(l);
    if (!e.empty()) {
      error = "line " + std::to_string(number) + ": " + e;
      return false;
    }
    out.push_back(std::move(l));
  }
  return true;
}

int RunScript(const std::string& text, const Options& options, std::ostream& out, std::ostream& err) {
  std::vector<ScriptLine> lines;
  std::string error;
  if (!ParseScript(text, lines, error)) {
    err << "error: " << error << "\n";
    return 2;
  }
  Runner r(options, out, err);
  return r.Run(lines);
}

}  // namespace app
