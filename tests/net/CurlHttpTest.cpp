#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../hub/HubFixture.h"
#include "LoopbackServer.h"
#include "NetTestSupport.h"
#include "backends/net/CurlHttp.h"
#include "engine/Log.h"

namespace {

using engine::HttpKind;
using engine::HttpResponse;

// Whether a file whose name starts with `prefix` is mapped into this process.
bool Mapped(std::string_view prefix) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    const size_t slash = line.rfind('/');
    if (slash != std::string::npos && line.compare(slash + 1, prefix.size(), prefix) == 0) return true;
  }
  return false;
}

size_t ThreadCount() {
  size_t n = 0;
  for ([[maybe_unused]] const auto& t : std::filesystem::directory_iterator("/proc/self/task")) ++n;
  return n;
}

constexpr std::string_view kCurlFile = "libcurl.so";
// Taken before main: a library linked into the program is mapped by then.
const bool kCurlMappedAtExec = Mapped(kCurlFile);
// Once a test has opened libcurl it stays for the process (ctest runs each test alone).
bool OpenedByAnEarlierTest() { return !kCurlMappedAtExec && Mapped(kCurlFile); }
constexpr const char* kMappedBefore = "an earlier test of this process opened libcurl";

// Counts the callbacks as well as keeping the answer, so a request answered twice or not at all is
// noticed.
struct Fetch {
  HttpResponse response;
  int calls = 0;
};

class CurlHttpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server.Serve("/feed.txt", "1\tv\n");
    server.Serve("/missing", "no", "text/plain", 404);
    server.Stall("/stall");
    server.CutOff("/cut", std::string(20000, 'x'));
    server.Redirect("/r1", server.Url("/feed.txt"));
    // The chain runs /r4, /r3, /r2, /r1, /feed.txt: starting at /r3 takes three redirects,
    // starting at /r4 takes four, one more than the client follows.
    server.Redirect("/r4", server.Url("/r3"));
    server.Redirect("/r3", server.Url("/r2"));
    server.Redirect("/r2", server.Url("/r1"));
    server.Redirect("/to-file", "file:///etc/passwd");
    server.Redirect("/to-js", "javascript:alert(1)");
    // One byte over the text limit and exactly at it, to pin down the boundary.
    server.Serve("/big.txt", std::string(engine::kHttpTextCap + 1, 'a'));
    server.Serve("/fits.txt", std::string(engine::kHttpTextCap, 'a'));
    server.Serve("/icon.png", nettest::Png(3, 2, 200, 10, 10), "image/png");
    server.Serve("/garbage.png", "<html>not a picture</html>", "image/png");
  }

  Fetch Get(const std::string& url, HttpKind kind = HttpKind::Text) {
    Fetch f;
    // The callback writes into the local f, so it has to run before Get returns; that is why Get
    // waits in Drain.
    http.Get(url, kind, [&f](const HttpResponse& r) {
      f.response = r;
      ++f.calls;
    });
    EXPECT_TRUE(nettest::Drain(http)) << url;
    return f;
  }

  // Declared before the client, so it is destroyed after it: the client stops while its server
  // still exists.
  LoopbackServer server;
  // Short limits so the stalled answer fails fast.
  backends::net::CurlHttp http{backends::net::CurlHttp::Limits{2, 1500}};
};

TEST_F(CurlHttpTest, AnswersAndFailuresOfEachKind) {
  // One request and what it must yield. The size limit depends on the kind: /big.txt fails as
  // text, yet comes through whole as bytes.
  struct Case {
    std::string url;
    HttpKind kind;
    bool ok;
    int status;
    const char* errorPart;  // in the error text when not ok
    size_t bodySize;        // when ok
  } cases[] = {
      {server.Url("/feed.txt"), HttpKind::Text, true, 200, "", 4},
      {server.Url("/missing"), HttpKind::Text, false, 404, "HTTP status 404", 0},
      {server.Url("/stall"), HttpKind::Text, false, 0, "timed out", 0},
      {server.Url("/cut"), HttpKind::Bytes, false, 200, "", 0},
      {server.Url("/r1"), HttpKind::Text, true, 200, "", 4},
      {server.Url("/r3"), HttpKind::Text, true, 200, "", 4},  // three hops: allowed
      {server.Url("/r4"), HttpKind::Text, false, 0, "edirect", 0},
      {server.Url("/to-file"), HttpKind::Text, false, 0, "", 0},
      {server.Url("/to-js"), HttpKind::Text, false, 0, "", 0},
      {server.Url("/big.txt"), HttpKind::Text, false, 200, "larger than 1024 KB", 0},
      {server.Url("/fits.txt"), HttpKind::Text, true, 200, "", engine::kHttpTextCap},
      {server.Url("/big.txt"), HttpKind::Bytes, true, 200, "", engine::kHttpTextCap + 1},
      {server.Url("/garbage.png"), HttpKind::Image, false, 200, "not an image", 0},
      {"file:///etc/passwd", HttpKind::Text, false, 0, "only http and https", 0},
      {"javascript:alert(1)", HttpKind::Text, false, 0, "only http and https", 0},
      {"ftp://127.0.0.1/x", HttpKind::Text, false, 0, "only http and https", 0},
      {"http://", HttpKind::Text, false, 0, "only http and https", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    Fetch f = Get(c.url, c.kind);
    EXPECT_EQ(f.calls, 1);
    EXPECT_EQ(f.response.ok, c.ok) << f.response.error;
    // A status of 0 in the table means the status is not checked.
    if (c.status) {
      EXPECT_EQ(f.response.status, c.status);
    }
    if (c.ok) {
      EXPECT_EQ(f.response.body.size(), c.bodySize);
    } else {
      EXPECT_FALSE(f.response.error.empty());
      EXPECT_NE(f.response.error.find(c.errorPart), std::string::npos) << f.response.error;
      // The 404 page comes with a body of its own, so only the other failures must leave the body
      // empty.
      if (c.status != 404) {
        EXPECT_TRUE(f.response.body.empty());
      }
    }
  }
  // Neither the file nor the script address was ever reached through a redirect.
  EXPECT_EQ(server.Hits("/to-file"), 1);
}

TEST_F(CurlHttpTest, ImagesComeBackAsPngWithTheirSize) {
  Fetch f = Get(server.Url("/icon.png"), HttpKind::Image);
  ASSERT_TRUE(f.response.ok) << f.response.error;
  EXPECT_EQ(f.response.width, 3);
  EXPECT_EQ(f.response.height, 2);
  // Decodes the returned bytes again to prove they are a real picture: its first red value is the
  // 200 the icon was made with.
  auto decoded = backends::net::DecodeImage(f.response.body);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->rgba[0], 200);
}

TEST_F(CurlHttpTest, PostSendsTheBodyAndTheKey) {
  server.Collect("/events");
  engine::HttpRequest req;
  req.url = server.Url("/events");
  req.method = "POST";
  req.body = "{\"a\":1}\n";
  req.contentType = "application/x-ndjson";
  req.idempotencyKey = "k1";
  int ok = 0;
  // Both sends succeed for the caller, even though the server stores the body once.
  for (int i = 0; i < 2; ++i) http.Send(req, [&ok](const HttpResponse& r) { ok += r.ok; });
  ASSERT_TRUE(nettest::Drain(http));
  EXPECT_EQ(ok, 2);
  // The second delivery carried the same key, so the server kept one copy.
  EXPECT_EQ(server.Posts("/events"), std::vector<std::string>{"{\"a\":1}\n"});
}

TEST_F(CurlHttpTest, CallbacksRunOnlyInsidePoll) {
  int calls = 0;
  http.Get(server.Url("/feed.txt"), [&calls](const HttpResponse&) { ++calls; });
  EXPECT_EQ(http.InFlight(), 1u);
  // Gives the answer time to arrive in the background, so that one Poll is enough to deliver it.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(calls, 0);  // answered by now, but not delivered outside a frame
  http.Poll();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(http.InFlight(), 0u);
}

TEST_F(CurlHttpTest, StoppingWithRequestsInFlightDropsThem) {
  int calls = 0;
  {
    // The inner scope destroys the client while the stalled request is still open. That must
    // return without running the callback.
    backends::net::CurlHttp local;
    local.Get(server.Url("/stall"), [&calls](const HttpResponse&) { ++calls; });
  }
  EXPECT_EQ(calls, 0);
}

TEST(CurlHttpLoadTest, TheLibraryIsMappedAndTheWorkerStartedByTheFirstRequestOnly) {
  if (OpenedByAnEarlierTest()) GTEST_SKIP() << kMappedBefore;
  // Threads counted before any server runs: its pool starts threads of its own, late.
  const size_t threads = ThreadCount();
  backends::net::CurlHttp http{backends::net::CurlHttp::Limits{2, 1500}};
  http.Poll();
  EXPECT_FALSE(Mapped(kCurlFile));
  EXPECT_EQ(ThreadCount(), threads);

  // A refused address fails as before, without opening the library.
  HttpResponse refused;
  http.Get("file:///etc/passwd", [&refused](const HttpResponse& r) { refused = r; });
  ASSERT_TRUE(nettest::Drain(http));
  EXPECT_NE(refused.error.find("only http and https"), std::string::npos) << refused.error;
  EXPECT_FALSE(Mapped(kCurlFile));
  EXPECT_EQ(ThreadCount(), threads);

  // The first request opens it, on the worker it starts (which then waits for the next).
  int calls = 0;
  http.Get("http://127.0.0.1:9/", [&calls](const HttpResponse&) { ++calls; });
  ASSERT_TRUE(nettest::Drain(http));
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(Mapped(kCurlFile));
  EXPECT_EQ(ThreadCount(), threads + 1);

  LoopbackServer server;
  server.Serve("/feed.txt", "1\tv\n");
  HttpResponse answer;
  http.Get(server.Url("/feed.txt"), [&answer](const HttpResponse& r) { answer = r; });
  ASSERT_TRUE(nettest::Drain(http));
  EXPECT_TRUE(answer.ok) << answer.error;
  EXPECT_EQ(answer.body, "1\tv\n");
}

// The desktop's own set-up: shipped settings, stores on disk, privacy accepted, the hub shown
// for a while. It sends nothing, so it never pays for libcurl.
class DesktopNetTest : public hub_test::HubFixture {};

TEST_F(DesktopNetTest, AStillHubOnTheShippedSettingsNeverMapsLibcurl) {
  if (OpenedByAnEarlierTest()) GTEST_SKIP() << kMappedBefore;
  Launch();
  ASSERT_GT(FramesUntilScene("Home"), 0);
  RunFor(5);
  ASSERT_NE(host->http(), nullptr);
  EXPECT_EQ(host->http()->InFlight(), 0u);
  EXPECT_FALSE(Mapped(kCurlFile));

  LoopbackServer server;
  server.Serve("/ping", "pong");
  HttpResponse answer;
  host->http()->Get(server.Url("/ping"), [&answer](const HttpResponse& r) { answer = r; });
  ASSERT_TRUE(nettest::Drain(*host->http()));
  EXPECT_TRUE(answer.ok) << answer.error;
  EXPECT_TRUE(Mapped(kCurlFile));
}

// Without a usable library every request fails through its callback, and one warning names
// the library, however many requests fail.
TEST(CurlHttpLoadTest, WithoutTheLibraryEveryRequestFailsAndOneWarningNamesIt) {
  struct Case {
    std::string library;
    const char* why;  // in the error and the warning
  } cases[] = {
      {"libpp-no-such-curl.so.4", "libpp-no-such-curl.so.4"},
      {"libm.so.6", "it has no curl_global_init"},  // a library, but not curl
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.library);
    std::vector<std::string> warnings;
    const int sink = engine::Log::AddSink([&warnings](engine::LogLevel level, std::string_view line) {
      if (level == engine::LogLevel::Warning) warnings.emplace_back(line);
    });
    {
      backends::net::CurlHttp http{backends::net::CurlHttp::Limits{2, 1500, c.library}};
      std::vector<HttpResponse> answers;
      auto keep = [&answers](const HttpResponse& r) { answers.push_back(r); };
      http.Get("http://127.0.0.1:9/a", keep);
      http.Get("http://127.0.0.1:9/b", keep);
      ASSERT_TRUE(nettest::Drain(http));
      http.Get("http://127.0.0.1:9/c", keep);  // sent once the failure is known
      EXPECT_EQ(http.InFlight(), 1u);
      ASSERT_TRUE(nettest::Drain(http));
      ASSERT_EQ(answers.size(), 3u);
      for (const auto& r : answers) {
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(r.error.find(c.library), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(c.why), std::string::npos) << r.error;
      }
    }
    engine::Log::RemoveSink(sink);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("network requests are not available"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(c.library), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(c.why), std::string::npos) << warnings[0];
  }
}

}  // namespace
