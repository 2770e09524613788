#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <thread>

#include "../ads/AdsFixture.h"
#include "backends/net/CrashReports.h"
#include "backends/net/DesktopPush.h"
#include "backends/net/SessionBus.h"
#include "FakeSessionBus.h"
#include "services/KV_Firebase.h"

namespace {

namespace fs = std::filesystem;

// A push service whose answers the test chooses.
class ScriptedPush : public engine::IPush {
 public:
  engine::PushDependencyStatus status = engine::PushDependencyStatus::Available;
  engine::PushPermissionResult permission;
  int checks = 0, timeout = 0;
  void CheckAndFixDependencies(std::function<void(engine::PushDependencyStatus)> done) override {
    ++checks;
    // The field is read when the queue runs, so a status set after the request but before the next
    // Poll is the one delivered.
    pending.push_back([this, done] { done(status); });
  }
  void SetCrashReportingFatal(bool) override {}
  void SetAnalyticsCollectionEnabled(bool) override {}
  void SetSessionTimeoutMinutes(int m) override { timeout = m; }
  void RequestPermission(std::function<void(const engine::PushPermissionResult&)> done) override {
    pending.push_back([this, done] { done(permission); });
  }
  void Poll() override {
    // The queue is taken out first because a callback may queue another request, and pushing into
    // the vector being iterated would invalidate the loop. Such a request waits for the next Poll.
    auto now = std::move(pending);
    pending.clear();
    for (auto& f : now) f();
  }
  std::vector<std::function<void()>> pending;
};

class PushTest : public AdsFixture {
 protected:
  void Start() {
    world->platform.push = &push;
    services = CreateServicesObject(*world, [&](engine::Node& n) {
      KV_Ads::AddTo(n);
      KV_Firebase::AddTo(n);
    });
    facade = KV_AdServices::instance;
    GameConfig::DebugMode = true;
    Consent();
    facade->InitSDK();
    facade->InitSDK();
    // Frames have to run before anything is checked: the scripted answers stay queued until
    // polled, and a permission request made from the dependency answer needs a further poll.
    Run(0.1);
  }
  int CountLines(const std::string& part) const {
    int n = 0;
    for (auto& l : logs) n += l.second.find(part) != std::string::npos;
    return n;
  }
  ScriptedPush push;
};

TEST_F(PushTest, StartsOnceAndLogsEachPermissionOutcome) {
  using Outcome = engine::PushPermissionResult::Outcome;
  struct Case {
    engine::PushDependencyStatus status;
    engine::PushPermissionResult permission;
    std::vector<std::string> lines;
  } cases[] = {
      {engine::PushDependencyStatus::Available, {Outcome::Completed, {}}, {"RequestPermissionAsync completed"}},
      {engine::PushDependencyStatus::Available, {Outcome::Canceled, {}}, {"RequestPermissionAsync canceled."}},
      {engine::PushDependencyStatus::Available,
       {Outcome::Faulted, {{"NoBus", "no session bus"}, {"", "plain"}}},
       {"RequestPermissionAsync encounted an error.", "Error.NoBus: no session bus", "plain"}},
      {engine::PushDependencyStatus::UnavailableMissing, {},
       {"Could not resolve all Firebase dependencies: UnavailableMissing"}},
  };
  for (auto& c : cases) {
    // Each row must see a first start, so the counters, the queue, the messages and the world all
    // begin anew.
    push = ScriptedPush{};
    push.status = c.status;
    push.permission = c.permission;
    logs.clear();
    world.reset();
    engine::Messages::Reset();
    world = std::make_unique<engine::World>();
    world->platform.device = &device;
    Start();
    EXPECT_EQ(push.checks, 1);  // two broadcasts, one start
    for (auto& line : c.lines) EXPECT_EQ(CountLines(line), 1) << line;
    if (c.status == engine::PushDependencyStatus::Available) {
      EXPECT_EQ(push.timeout, 30);
    }
  }
}

TEST_F(PushTest, TokenAndMessageEventsAreLoggedWithoutTheToken) {
  Start();
  push.tokenReceived.Invoke("secret-token-123");
  push.messageReceived.Invoke("sender@example.com");
  EXPECT_FALSE(AnyLogContains("secret-token-123"));
  EXPECT_TRUE(AnyLogContains("registration token"));
  EXPECT_TRUE(Logged("Received a new message from: sender@example.com"));
}

TEST(DesktopPushTest, PermissionFailsCleanlyWithoutASessionBus) {
  // A bus address where nothing listens: the request must fail, not hang or crash.
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/pocket-puzzles-test-bus", 1);
  backends::net::DesktopPush push;
  // Begins with a value other than the expected one, so the later check proves that the callback
  // ran.
  engine::PushDependencyStatus status = engine::PushDependencyStatus::UnavailableOther;
  push.CheckAndFixDependencies([&status](engine::PushDependencyStatus s) { status = s; });
  bool done = false;
  engine::PushPermissionResult result;
  push.RequestPermission([&](const engine::PushPermissionResult& r) {
    result = r;
    done = true;
  });
  // Waits about 5 s (1000 rounds of 5 ms), so a request that never answers fails at the assertion
  // below instead of hanging the run.
  for (int i = 0; i < 1000 && !done; ++i) {
    push.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(done);
  EXPECT_EQ(status, engine::PushDependencyStatus::Available);
  EXPECT_EQ(result.outcome, engine::PushPermissionResult::Outcome::Faulted);
  ASSERT_EQ(result.errors.size(), 1u);
  EXPECT_FALSE(result.errors[0].message.empty());
}

TEST(SessionBusTest, NoBusOrAStuckOneIsRecognizedAndNeverWaitedOnOrStarted) {
  using backends::net::SessionBusState;
  FakeSessionBus silent(FakeSessionBus::Mode::Silent), answering(FakeSessionBus::Mode::Answer);
  FakeSessionBus silentAbstract(FakeSessionBus::Mode::Silent, true);
  const std::string emptyRuntime = silent.folder() + "/empty";
  std::filesystem::create_directories(emptyRuntime);
  struct Case {
    const char* name;
    std::optional<std::string> address;  // none: unset
    std::string runtimeDir;
    SessionBusState state;
  } cases[] = {
      {"no address, no per-user socket", std::nullopt, emptyRuntime, SessionBusState::None},
      {"no address, a per-user socket that answers", std::nullopt, answering.folder(), SessionBusState::Usable},
      {"no address, a per-user socket that is stuck", std::nullopt, silent.folder(), SessionBusState::Stuck},
      {"autolaunch", std::string("autolaunch:"), emptyRuntime, SessionBusState::None},
      {"nothing listens", std::string("unix:path=/nonexistent/pocket-puzzles-bus"), "", SessionBusState::None},
      {"stuck", silent.address(), "", SessionBusState::Stuck},
      {"stuck, abstract", silentAbstract.address(), "", SessionBusState::Stuck},
      {"answers", answering.address(), "", SessionBusState::Usable},
      {"answers, second entry", "tcp:nonsense;" + answering.address(), "", SessionBusState::Usable},
      {"a kind not looked at", std::string("tcp:host=127.0.0.1,port=1"), "", SessionBusState::Usable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", c.address ? c.address->c_str() : nullptr);
    ScopedEnv runtime("XDG_RUNTIME_DIR", c.runtimeDir.empty() ? nullptr : c.runtimeDir.c_str());
    const auto found = backends::net::PrepareSessionBus(std::chrono::milliseconds(200));
    EXPECT_EQ(found.state, c.state);
    const char* now = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (c.state == SessionBusState::Usable) {
      EXPECT_EQ(now ? std::optional<std::string>(now) : std::nullopt, c.address);  // left as it was
    } else {
      // Replaced by one libdbus refuses at once, so neither SDL nor the push adapter starts a
      // bus of its own or waits on this one.
      ASSERT_NE(now, nullptr);
      EXPECT_EQ(std::string(now), backends::net::kNoSessionBus);
      EXPECT_FALSE(found.reason.empty());
    }
  }
}

TEST(SessionBusTest, WithAStuckBusThePushAdapterSaysSoInOneLineAndFinishes) {
  backends::net::DesktopPush push;  // before the bus: it goes after the bus has let go
  FakeSessionBus silent(FakeSessionBus::Mode::Silent);
  ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", silent.address().c_str());
  std::vector<std::string> lines;
  const int sink = engine::Log::AddSink([&](engine::LogLevel, std::string_view l) {
    if (l.find("(Push)") != std::string_view::npos) lines.emplace_back(l);
  });
  backends::net::PrepareSessionBus(std::chrono::milliseconds(200));
  bool done = false;
  engine::PushPermissionResult result;
  push.RequestPermission([&](const engine::PushPermissionResult& r) {
    result = r;
    done = true;
  });
  for (int i = 0; i < 400 && !done; ++i) {
    push.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  engine::Log::RemoveSink(sink);
  EXPECT_TRUE(done);
  EXPECT_EQ(result.outcome, engine::PushPermissionResult::Outcome::Faulted);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("does not answer"), std::string::npos) << lines[0];
}

TEST(CrashReportTest, SignalsAndUncaughtExceptionsLeaveAReportThatTheNextLaunchFinds) {
  const fs::path dir = fs::temp_directory_path() / ("pp-crash-" + std::to_string(::getpid()));
  struct Case {
    const char* what;
    void (*crash)();
  } cases[] = {
      {"signal SIGSEGV", [] { std::raise(SIGSEGV); }},
      {"signal SIGABRT", [] { std::abort(); }},
      // Thrown on a thread of its own, so no test runner catches it.
      {"uncaught exception", [] { std::thread([] { throw std::runtime_error("boom"); }).join(); }},
  };
  for (auto& c : cases) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      backends::net::InstallCrashReporter(dir.string());
      c.crash();
      // Reached only if the crash call returns; the child then ends normally and the WIFSIGNALED
      // check fails. _exit also keeps the child out of the rest of the test run.
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Writing a report must not swallow the crash: the child still has to die by a signal. An
    // uncaught exception gets there through std::terminate, which aborts by default, yet that row
    // too expects a single report, and one that says "uncaught exception".
    EXPECT_TRUE(WIFSIGNALED(status)) << c.what;
    std::vector<fs::path> reports;
    for (auto& e : fs::directory_iterator(dir / "crashes")) reports.push_back(e.path());
    ASSERT_EQ(reports.size(), 1u) << c.what;
    std::ifstream in(reports[0]);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find(c.what), std::string::npos) << text;
    EXPECT_NE(text.find("backtrace:"), std::string::npos);
    EXPECT_EQ(backends::net::ReportEarlierCrashes(dir.string()).size(), 1u);
    EXPECT_TRUE(backends::net::ReportEarlierCrashes(dir.string()).empty());  // logged once
  }
  fs::remove_all(dir);
}

mode_t ModeOf(const fs::path& p) {
  struct stat st{};
  return ::lstat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 07777;
}

// Crashes in a child under `mask`; returns the reports written in `dir`/crashes.
std::vector<fs::path> CrashUnder(mode_t mask, const fs::path& dir) {
  const pid_t child = fork();
  if (child == 0) {
    ::umask(mask);
    backends::net::InstallCrashReporter(dir.string());
    std::raise(SIGSEGV);
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  std::vector<fs::path> reports;
  std::error_code ec;
  for (auto it = fs::directory_iterator(dir / "crashes", ec); !ec && it != fs::directory_iterator(); it.increment(ec))
    reports.push_back(it->path());
  return reports;
}

TEST(CrashReportTest, ReportsAreAsPrivateAsTheDataFolderWhateverTheUmask) {
  for (mode_t mask : {mode_t{0}, mode_t{022}, mode_t{077}}) {
    SCOPED_TRACE(mask);
    const fs::path dir = fs::temp_directory_path() / ("pp-crash-mode-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const auto reports = CrashUnder(mask, dir);
    EXPECT_EQ(ModeOf(dir / "crashes"), 0700u);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(ModeOf(reports[0]), 0600u);
    fs::remove_all(dir);
  }
  // A folder left wide by an earlier version is narrowed, and so are its reports.
  const fs::path dir = fs::temp_directory_path() / ("pp-crash-wide-" + std::to_string(::getpid()));
  fs::create_directories(dir / "crashes");
  fs::permissions(dir / "crashes", fs::perms(0777));
  std::ofstream(dir / "crashes" / "crash-1.txt") << "old report\n";
  fs::permissions(dir / "crashes" / "crash-1.txt", fs::perms(0644));
  EXPECT_EQ(CrashUnder(0, dir).size(), 2u);
  EXPECT_EQ(ModeOf(dir / "crashes"), 0700u);
  EXPECT_EQ(backends::net::ReportEarlierCrashes(dir.string()).size(), 2u);
  EXPECT_EQ(ModeOf(dir / "crashes" / "crash-1.txt.seen"), 0600u);
  fs::remove_all(dir);
}

TEST(CrashReportTest, ALinkedCrashFolderIsNotFollowed) {
  const fs::path dir = fs::temp_directory_path() / ("pp-crash-link-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  fs::create_directories(dir / "elsewhere");
  std::ofstream(dir / "elsewhere" / "crash-7.txt") << "someone else's\n";
  fs::create_symlink(dir / "elsewhere", dir / "data" / "crashes");

  EXPECT_TRUE(backends::net::ReportEarlierCrashes((dir / "data").string()).empty());
  CrashUnder(022, dir / "data");
  std::vector<std::string> there;
  for (auto& e : fs::directory_iterator(dir / "elsewhere")) there.push_back(e.path().filename().string());
  EXPECT_EQ(there, std::vector<std::string>{"crash-7.txt"}) << "written into, or renamed in, the link's target";
  EXPECT_TRUE(fs::is_symlink(dir / "data" / "crashes"));
  fs::remove_all(dir);
}

}  // namespace
