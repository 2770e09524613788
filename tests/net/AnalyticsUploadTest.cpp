#include <gtest/gtest.h>

#include "NetFixture.h"
#include "services/AnalyticsUpload.h"

namespace {

class AnalyticsUploadTest : public NetFixture {
 protected:
  void SetUp() override {
    NetFixture::SetUp();
    server.Collect("/events");
    ASSERT_TRUE(GameConfig::LoadFromJsonText(R"({"analyticsUrl": ")" + server.Url("/events") + "\"}"));
  }
  // Events as the analytics SDK appends them.
  void Append(int from, int count) {
    for (int i = from; i < from + count; ++i) files->Append("analytics.jsonl", "{\"n\":" + std::to_string(i) + "}\n");
  }
  std::vector<int> Received() {
    std::vector<int> out;
    for (auto& body : server.Posts("/events")) {
      size_t at = 0;
      while ((at = body.find("{\"n\":", at)) != std::string::npos) {
        out.push_back(std::stoi(body.substr(at + 5)));
        at += 5;
      }
    }
    return out;
  }
  static std::vector<int> Range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i < to; ++i) v.push_back(i);
    return v;
  }
};

TEST(AnalyticsBatchTest, CompleteLinesOnlyAtMostOneHundred) {
  std::string log;
  for (int i = 0; i < 150; ++i) log += "{\"n\":" + std::to_string(i) + "}\n";
  uint64_t end = 0;
  auto batch = AnalyticsUpload::NextBatch(log, 0, end);
  EXPECT_EQ(std::count(batch.begin(), batch.end(), '\n'), 100);
  batch = AnalyticsUpload::NextBatch(log, end, end);
  EXPECT_EQ(std::count(batch.begin(), batch.end(), '\n'), 50);
  EXPECT_EQ(end, log.size());
  EXPECT_TRUE(AnalyticsUpload::NextBatch(log + "{\"half", end, end).empty());  // a line still being written
}

TEST_F(AnalyticsUploadTest, BatchesEveryThirtySecondsAndEachEventOnce) {
  Append(0, 130);
  MakeNetServices();
  StartSdk();
  ASSERT_TRUE(SettleStill());
  EXPECT_EQ(Received(), Range(0, 100));
  Run(29);
  ASSERT_TRUE(SettleStill());
  EXPECT_EQ(server.Hits("/events"), 1);  // not before 30 s
  Run(1.5);
  ASSERT_TRUE(SettleStill());
  EXPECT_EQ(Received(), Range(0, 130));
}

TEST_F(AnalyticsUploadTest, NothingIsLostOrSentTwiceAcrossFailuresAndKills) {
  Append(0, 5);
  // The server refuses: the events stay.
  server.SetCollectStatus("/events", 503);
  MakeNetServices();
  StartSdk();
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(Received().empty());
  EXPECT_EQ(CountLogs("upload failed, the events stay"), 1);

  // Killed before any upload: a new process sends them.
  Append(5, 2);
  RelaunchNet();
  server.SetCollectStatus("/events", 200);
  MakeNetServices();
  StartSdk();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Received(), Range(0, 7));

  // Killed after the server took a batch but before its answer was seen: the batch goes again
  // with the same key and the server keeps one copy.
  Append(7, 3);
  RelaunchNet();
  server.HoldAnswers("/events");
  MakeNetServices();
  StartSdk();
  for (int i = 0; i < 2500 && server.Hits("/events") < 3; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_EQ(server.Hits("/events"), 3);
  RelaunchNet([&] { server.ReleaseAnswers("/events"); });  // the answer comes after the process is gone
  MakeNetServices();
  StartSdk();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(server.Hits("/events"), 4);
  EXPECT_EQ(Received(), Range(0, 10));
}

// A machine without libcurl plays offline: the events wait for a run that can send them.
TEST_F(AnalyticsUploadTest, WithoutLibcurlTheEventsStayForALaterRun) {
  Append(0, 5);
  curlLibrary = "libpp-no-such-curl.so.4";
  MakeWorldParts();
  MakeNetServices();
  StartSdk();
  ASSERT_TRUE(Settle());
  Run(31);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(server.Hits("/events"), 0);
  EXPECT_GE(CountLogs("upload failed, the events stay for the next try: cannot use libpp-no-such-curl.so.4"), 1);
  EXPECT_EQ(CountLogs("network requests are not available"), 1);

  curlLibrary = backends::net::kCurlLibrary;
  RelaunchNet();
  MakeNetServices();
  StartSdk();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Received(), Range(0, 5));
}

TEST_F(AnalyticsUploadTest, ALostAnswerResendsTheSameBatchUnderItsKeyAndNewEventsComeAfter) {
  Append(0, 10);
  server.LoseAnswers("/events", 1);  // the collector keeps the first batch, its answer is lost
  MakeNetServices();
  StartSdk();
  ASSERT_TRUE(SettleStill());
  EXPECT_EQ(CountLogs("upload failed, the events stay"), 1);
  Append(10, 13);  // events keep arriving before the retry
  for (int i = 0; i < 3; ++i) {
    Run(30.5);
    ASSERT_TRUE(SettleStill());
  }
  EXPECT_EQ(Received(), Range(0, 23));  // each event stored once
  const auto keys = server.Keys("/events");
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[1], keys[0]);  // the retry: the lost batch again
  EXPECT_NE(keys[2], keys[0]);
}

}  // namespace
