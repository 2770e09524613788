#include "app/Script.h"

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <sstream>

#include "app/AppHost.h"
#include "backends/native/PrivateFiles.h"
#include "backends/headless/Doubles.h"
#include "backends/sdl/TextMeasure.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "core/GameData.h"
#include "services/GameConfig.h"
#include "services/KV_Ads.h"
#include "engine/Messages.h"
#include "app/driver/Driver.h"
#include "app/driver/ScriptText.h"

namespace app {

namespace {

// Sixty steps make one second of game time.
constexpr float kFrame = 1.0f / 60;

}  // namespace

class Runner final : public driver::Session {
 public:
  Runner(const Options& opt, std::ostream& out, std::ostream& err) : opt_(opt), out_(out), err_(err) {
    language_ = opt.lang.empty() ? "English" : opt.lang;
    online_ = !opt.offline;
    adsFill_ = opt.adsFill;
    dataDir_ = opt.dataDir;
    // A fixed start time, so runs without a "now" command begin at the same moment.
    clock_ = engine::DateTime::FromCivil(2026, 1, 1, 10, 0, 0);
    // Seeded here and not in MakeHost, so making a host for a relaunch does not itself restart the
    // random sequence.
    if (opt.seed) engine::Random::InitState(*opt.seed);
    MakeHost();
  }

  ~Runner() {
    // The host goes first, so nothing of it still uses the folder when that is deleted. Only a
    // folder made by EnsureDataDir is removed; one named by the user stays.
    host_.reset();
    if (!tempDir_.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(tempDir_, ec);
    }
  }

  // A fresh process on the same device and data folder.
  void MakeHost() {
    // Read before the old host is destroyed, so a relaunch keeps the screen size; the first host
    // gets 1080x1920.
    engine::Vec2 screen = host_ ? host_->world().screenSize() : engine::Vec2{1080, 1920};
    // Destroyed before the shared game data is reset and the next host built; assigning the new
    // host directly would let two exist at once.
    host_.reset();
    // Each run starts like a fresh process, also when tests run several in one.
    GameData::ResetToDefaults();
    GameConfig::ResetToDefaults();
    host_ = std::make_unique<AppHost>();
    auto& w = host_->world();
    auto device = std::make_unique<backends::headless::FakeDevice>();
    // Ownership passes to the host below; this raw pointer lets handlers change the device later
    // and is replaced with each new host.
    device_ = device.get();
    device_->language = language_;
    device_->reachability = online_ ? engine::Reachability::ViaLocalAreaNetwork : engine::Reachability::NotReachable;
    device_->appVersion = PP_VERSION;
    host_->SetAudio(std::make_unique<backends::headless::RecordingAudio>(&w));
    host_->SetHaptics(std::make_unique<backends::headless::RecordingHaptics>());
    host_->SetDevice(std::move(device));
    host_->SetTextMeasure(std::make_unique<backends::sdl::TextMeasure>());
    host_->setup().dataDir = dataDir_;
    host_->setup().configPath = opt_.configPath;
    host_->setup().startScene = opt_.scene;
    w.platform.adsFill = adsFill_;
    if (opt_.adsDelay) w.platform.adsFillDelay = *opt_.adsDelay;
    w.SetClockStart(clock_);
    w.SetScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
  }

  void EnsureDataDir() {
    // Does nothing once a folder is set, so pref- commands, launch and relaunch all share the same
    // one.
    if (!dataDir_.empty()) return;
    std::error_code ec;
    const std::string root = std::filesystem::temp_directory_path(ec).string();
    // Runs killed before their exit left their folders: those of processes gone are removed.
    if (const int stale = backends::native::RemoveStaleTemporaryDataFolders(root); stale > 0)
      engine::Log::Info("(App) removed " + std::to_string(stale) + " temporary data folder(s) of runs that ended unclean");
    std::string error;
    const std::string made = backends::native::MakeTemporaryDataFolder(root, error);
    if (made.empty()) engine::Log::Warning("Cannot make a temporary data folder in " + root + " (" + error + ")");
    // tempDir_ marks the folder for deletion by the destructor, while dataDir_ hands it to later
    // hosts.
    tempDir_ = dataDir_ = made;
    host_->setup().dataDir = dataDir_;
  }

  // Stops at the first non-zero result and passes it on. A game that asks to quit ends the script
  // early with 0, and the remaining lines are not run.
  int Run(const std::vector<ScriptLine>& lines) {
    for (auto& l : lines) {
      line_ = l.number;
      int rc = Do(l.words);
      if (rc != 0) return rc;
      if (host_->world().quitRequested) break;
    }
    return 0;
  }

  int Do(const std::vector<std::string>& a) {
    const driver::Row* row = driver::FindRow(a[0]);
    if (row->when == driver::When::BeforeLaunch && host_->launched())
      return Error("'" + a[0] + "' must come before launch");
    if (row->when == driver::When::AfterLaunch && !host_->launched())
      return Error("'" + a[0] + "': the game has not been launched (add a launch line before it)");
    const int code = row->run(*this, a);
    // What a line printed is out before the next runs: a watching process (the kill trial)
    // takes it as the moment that line was reached.
    out_.flush();
    return code;
  }

  // ---- Session
  engine::World& world() override { return host_->world(); }
  AppHost& host() override { return *host_; }
  std::ostream& out() override { return out_; }
  int Fail(const std::string& what) override {
    out_ << "FAIL line " << line_ << ": " << what << "\n";
    return 1;
  }
  int Error(const std::string& what) override {
    err_ << "error: line " << line_ << ": " << what << "\n";
    return 2;
  }
  void Frames(long long n) override {
    // A quit request ends the stepping early, so fewer than n frames may run.
    for (long long i = 0; i < n && !host_->world().quitRequested; ++i) host_->world().Step(kFrame);
  }

  // ---- the set-up rows: the device, the stores and the process
  static Runner& Of(driver::Session& s) { return static_cast<Runner&>(s); }

  static int Seed(driver::Session&, const driver::Args& a) {
    long long v = 0;
    // The result is ignored because the row's own check below accepts only whole numbers from 0
    // up. The other number handlers lean on their checks in the same way.
    driver::ToInt(a[1], v);
    engine::Random::InitState(static_cast<uint64_t>(v));
    return 0;
  }

  static int DataDir(driver::Session& s, const driver::Args& a) {
    Runner& r = Of(s);
    // A pref- command has already opened the stores in the earlier folder, so switching now would
    // leave those values behind.
    if (r.preferencesTouched_) return r.Error("data-dir must come before any pref- command");
    r.dataDir_ = a[1];
    r.host_->setup().dataDir = r.dataDir_;
    return 0;
  }

  static int DeviceLanguage(driver::Session& s, const driver::Args& a) {
    Runner& r = Of(s);
    // Written twice: the field for hosts made later, the device for the one running now.
    r.language_ = a[1];
    r.device_->language = a[1];
    return 0;
  }

  static int Online(driver::Session& s, const driver::Args& a) {
    Runner& r = Of(s);
    r.online_ = a[1] == "true";
    r.device_->reachability =
        r.online_ ? engine::Reachability::ViaLocalAreaNetwork : engine::Reachability::NotReachable;
    return 0;
  }

  static int Ads(driver::Session& s, const driver::Args& a) {
    Runner& r = Of(s);
    r.adsFill_ = a[1] == "fill";
    r.world().platform.adsFill = r.adsFill_;
    return 0;
  }

  static int Now(driver::Session& s, const driver::Args& a) {
    Runner& r = Of(s);
    // Dereferenced without a test: the "now" row refuses text that Parse cannot read.
    r.clock_ = *engine::DateTime::Parse(a[1]);
    r.world().SetClockStart(r.clock_);
    return 0;
  }

  static int Screen(driver::Session& s, const driver::Args& a) {
    long long w = 0, h = 0;
    driver::ToInt(a[1], w);
    driver::ToInt(a[2], h);
    s.world().SetScreenSize(static_cast<int>(w), static_cast<int>(h));
    return 0;
  }

  static int SafeAreaCmd(driver::Session& s, const driver::Args& a) {
    long long v[4] = {};
    for (int i = 0; i < 4; ++i) driver::ToInt(a[static_cast<size_t>(i + 1)], v[i]);
    const engine::Vec2 screen = s.world().screenSize();
    // The order is top, bottom, left, right. On a 1080x1920 screen 1000 + 920 is refused because
    // no row is left, while 1000 + 919 leaves one. The test is here because it depends on the
    // current screen size.
    if (v[0] + v[1] >= screen.y || v[2] + v[3] >= screen.x)
      return s.Error("safe-area insets leave no room on a " + std::to_string(static_cast<int>(screen.x)) + "x" +
                     std::to_string(static_cast<int>(screen.y)) + " screen");
    s.world().SetSafeArea({static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]),
                           static_cast<float>(v[3])});
    return 0;
  }

  static int Pref(driver::Session& s, const driver::Args& a) {
    Runner& r = Of(s);
    r.EnsureDataDir();
    // The stores need the data folder, and the preference calls need the stores, hence this order.
    r.host_->OpenStores();
    r.preferencesTouched_ = true;
    if (a[0] == "pref-int") {
      long long v = 0;
      driver::ToInt(a[2], v);
      engine::PlayerPrefs::SetInt(a[1], static_cast<int32_t>(v));
    } else {
      engine::PlayerPrefs::SetString(a[1], a[2]);
    }
    return 0;
  }

  static int LaunchCmd(driver::Session& s, const driver::Args&) {
    Runner& r = Of(s);
    // The table allows launch at any time, so a second one reaches this clearer message.
    if (r.host_->launched()) return r.Error("launch given twice");
    r.EnsureDataDir();
    if (!r.host_->Launch()) return r.Error("the start scene does not exist");
    return 0;
  }

  static int Relaunch(driver::Session& s, const driver::Args&) {
    Runner& r = Of(s);
    if (!r.host_->launched()) return r.Error("relaunch before launch");
    // Taken from the old world before MakeHost destroys it; MakeHost then starts the new clock
    // there, so game time carries on across the relaunch.
    r.clock_ = r.world().Now();
    r.MakeHost();
    r.EnsureDataDir();
    if (!r.host_->Launch()) return r.Error("the start scene does not exist");
    return 0;
  }

  static int Focus(driver::Session&, const driver::Args& a) {
    // The same call the desktop window makes when its focus changes.
    KV_Ads::NotifyApplicationFocus(a[1] == "true");
    return 0;
  }

 private:
  // Held by reference and read again by MakeHost, so the options must outlive the Runner, and any
  // ScriptSession that owns one.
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

// Initialized with this file's static data, which is what adds the rows to the table. Each row
// gives the name, argument counts, allowed phase, argument check and handler; a check returns an
// empty string to accept.
const bool kSetupRows = driver::AddRows({
    {"seed", 1, 1, driver::When::BeforeLaunch,
     [](const driver::Args& a) {
       long long v = 0;
       return driver::ToInt(a[1], v) && v >= 0 ? "" : std::string("seed needs a whole number >= 0");
     },
     Runner::Seed},
    {"data-dir", 1, 1, driver::When::BeforeLaunch, {}, Runner::DataDir},
    {"device-language", 1, 1, driver::When::AnyTime, {}, Runner::DeviceLanguage},
    {"online", 1, 1, driver::When::AnyTime, driver::OneOf(1, {"true", "false"}, "online takes true or false"),
     Runner::Online},
    {"ads", 1, 1, driver::When::AnyTime, driver::OneOf(1, {"fill", "nofill"}, "ads takes fill or nofill"), Runner::Ads},
    {"now", 1, 1, driver::When::BeforeLaunch,
     [](const driver::Args& a) {
       return engine::DateTime::Parse(a[1]) ? "" : std::string("now needs a date-time like 2026-01-01T10:00:00");
     },
     Runner::Now},
    {"screen", 2, 2, driver::When::AnyTime,
     [](const driver::Args& a) {
       long long w = 0, h = 0;
       const bool ok = driver::ToInt(a[1], w) && driver::ToInt(a[2], h) && w >= 16 && h >= 16 && w <= 8192 && h <= 8192;
       return ok ? "" : "screen " + a[1] + " " + a[2] + " refused: width and height must be whole pixels from 16 to 8192";
     },
     Runner::Screen},
    {"safe-area", 4, 4, driver::When::AnyTime,
     [](const driver::Args& a) {
       // Starts at 1 because word 0 is the command itself. Whether the insets fit the screen is
       // left to the handler.
       for (int i = 1; i <= 4; ++i) {
         long long v = 0;
         if (!driver::ToInt(a[static_cast<size_t>(i)], v) || v < 0 || v > 8192)
           return std::string("safe-area needs TOP BOTTOM LEFT RIGHT in whole pixels >= 0");
       }
       return std::string();
     },
     Runner::SafeAreaCmd},
    {"pref-int", 2, 2, driver::When::BeforeLaunch,
     [](const driver::Args& a) {
       long long v = 0;
       // Keeps the handler's cast to 32 bits exact: 2147483647 passes, 2147483648 is refused.
       return driver::ToInt(a[2], v) && v >= INT32_MIN && v <= INT32_MAX ? "" : a[0] + " needs a 32-bit whole number";
     },
     Runner::Pref},
    {"pref-text", 2, 2, driver::When::BeforeLaunch, {}, Runner::Pref},
    {"launch", 0, 0, driver::When::AnyTime, {}, Runner::LaunchCmd},
    {"relaunch", 0, 0, driver::When::AnyTime, {}, Runner::Relaunch},
    {"focus", 1, 1, driver::When::AnyTime, driver::OneOf(1, {"true", "false"}, "focus takes true or false"),
     Runner::Focus},
});

bool ParseScript(const std::string& text, std::vector<ScriptLine>& out, std::string& error) {
  return driver::ParseLines(text, driver::CheckTableLine, out, error);
}

ScriptSession::ScriptSession(const Options& options, std::ostream& out, std::ostream& err)
    : err_(err), runner_(std::make_unique<Runner>(options, out, err)) {}

// Defined here because destroying the unique_ptr needs the complete Runner type.
ScriptSession::~ScriptSession() = default;

// Each call continues with the same Runner, so the game and its settings carry over. Text that
// does not parse returns 2 before any of its lines run.
int ScriptSession::Feed(const std::string& text) {
  std::vector<ScriptLine> lines;
  std::string error;
  if (!ParseScript(text, lines, error)) {
    err_ << "error: " << error << "\n";
    return 2;
  }
  return runner_->Run(lines);
}

int RunScript(const std::string& text, const Options& options, std::ostream& out, std::ostream& err) {
  std::vector<ScriptLine> lines;
  std::string error;
  if (!ParseScript(text, lines, error)) {
    err << "error: " << error << "\n";
    return 2;
  }
  // Created only after parsing succeeds, so a bad script builds no host; leaving the function
  // destroys it along with any temporary folder.
  Runner r(options, out, err);
  return r.Run(lines);
}

}  // namespace app
