/*
 * Checks push messaging and crash reports. The push tests put a scripted service into the world
 * before the services object is built; its answers wait in a queue until Poll, so none arrives
 * inside the call that asked for it. The desktop test uses the real back end with a bus address
 * that cannot be reached. The crash test forks a child for each way of dying, then reads in the
 * parent what the child left on disk.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "../ads/AdsFixture.h"
#include "backends/net/CrashReports.h"
#include "backends/net/DesktopPush.h"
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

}  // namespace
