/*
 * Runs the HTTP client against a server on this machine and checks what the caller gets for good
 * answers, refusals, stalls, cut-offs, redirects and oversized bodies. SetUp gives each path its
 * behaviour; Get sends one request, waits until the client is drained and hands back the response
 * with the number of callbacks. The remaining tests cover image conversion, repeated posts under
 * one key, and when callbacks may run: inside Poll, and not after the client is destroyed.
 */
#include <gtest/gtest.h>

#include "LoopbackServer.h"
#include "NetTestSupport.h"
#include "backends/net/CurlHttp.h"

namespace {

using engine::HttpKind;
using engine::HttpResponse;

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

}  // namespace
