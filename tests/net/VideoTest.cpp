/*
 * Runs FfmpegVideo streams on a freshly encoded clip, on broken and missing files, and with a
 * decoder library name that does not exist. The fixture writes the clip to a temporary directory
 * before each test and removes it afterwards. Tests open a stream, poll it through TakeFor, and
 * then read the outcome from the frame count, the last bitmap, or the stream's failed() and
 * error().
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "TinyVideo.h"
#include "backends/media/FfmpegVideo.h"
#include "engine/Bitmaps.h"

namespace {

namespace fs = std::filesystem;

// Takes frames for up to `seconds`; returns how many arrived.
int TakeFor(engine::IVideoStream& s, double seconds, engine::Bitmap& last) {
  int n = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // A failed stream ends the wait early. The 5 ms sleep is well below the 33 ms between frames of
  // a 30 fps clip.
  while (std::chrono::steady_clock::now() < end && !s.failed()) {
    if (s.TakeFrame(last)) ++n;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return n;
}

class VideoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's files.
    dir = fs::temp_directory_path() / ("pp-video-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    good = (dir / "good.mp4").string();
    ASSERT_TRUE(nettest::WriteTinyMp4(good, 64, 48, 6, 30));  // 0.2 s: loops several times below
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
  std::string good;
  backends::media::FfmpegVideo video;
};

TEST_F(VideoTest, PlaysLoopingAtTheAskedSize) {
  auto s = video.Open(good, 32, 18);
  engine::Bitmap last;
  const int frames = TakeFor(*s, 1.0, last);
  EXPECT_FALSE(s->failed()) << s->error();
  EXPECT_GT(frames, 12);  // more than the file's six: it looped
  EXPECT_EQ(last.width, 32);
  EXPECT_EQ(last.height, 18);
  EXPECT_EQ(last.rgba.size(), 32u * 18 * 4);
}

TEST_F(VideoTest, FilesThatDoNotDecodeFail) {
  // The truncated case is cut from the good clip: its first 100 bytes begin a real mp4 that then
  // stops short.
  std::string data;
  {
    std::ifstream in(good, std::ios::binary);
    data.assign(std::istreambuf_iterator<char>(in), {});
  }
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {{"text.mp4", "not really a video"}, {"empty.mp4", ""}, {"truncated.mp4", data.substr(0, 100)}};
  for (auto& c : cases) {
    const std::string path = (dir / c.name).string();
    // The unnamed stream is destroyed at the end of this statement, so the file is flushed and
    // closed before Open reads it.
    std::ofstream(path, std::ios::binary) << c.bytes;
    auto s = video.Open(path, 32, 18);
    engine::Bitmap last;
    EXPECT_EQ(TakeFor(*s, 1.0, last), 0) << c.name;
    EXPECT_TRUE(s->failed()) << c.name;
    EXPECT_FALSE(s->error().empty());
  }
  auto missing = video.Open((dir / "missing.mp4").string(), 8, 8);
  engine::Bitmap last;
  TakeFor(*missing, 0.5, last);
  EXPECT_TRUE(missing->failed());
}

TEST_F(VideoTest, WithoutTheDecoderLibrariesStreamsFailWithTheReason) {
  backends::media::FfmpegVideo none({"libpocket-puzzles-no-such-decoder.so.1"});
  auto s = none.Open(good, 32, 18);
  engine::Bitmap last;
  EXPECT_EQ(TakeFor(*s, 1.0, last), 0);
  EXPECT_TRUE(s->failed());
  EXPECT_NE(s->error().find("video decoding is not available"), std::string::npos) << s->error();
  EXPECT_NE(s->error().find("libpocket-puzzles-no-such-decoder.so.1"), std::string::npos) << s->error();
}

}  // namespace
