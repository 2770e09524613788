/*
 * Launches app::AppHost with headless doubles against a temporary data folder and checks what it
 * leaves on disk, then tests the search order for the assets folder and the seeding of random
 * draws. Audio, device and setup are handed to the host before Launch. Each host lives inside one
 * loop pass, so its destructor ends a run before the next begins. The folders carry the process
 * id, so test processes running at the same time do not share one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/AppHost.h"
#include "backends/headless/Doubles.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a check that some text is absent means
// little unless other text was found in the same file.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(AppHostTest, TheDataFolderKeepsTheLatestRunsLogAndProgress) {
  fs::path dir = fs::temp_directory_path() / ("pp-apphost-" + std::to_string(::getpid()));
  // Clears what an earlier process with the same id may have left behind.
  fs::remove_all(dir);
  for (const char* line : {"first run", "second run"}) {
    app::AppHost host;
    host.SetAudio(std::make_unique<backends::headless::RecordingAudio>(&host.world()));
    host.SetDevice(std::make_unique<backends::headless::FakeDevice>());
    host.setup().dataDir = dir.string();
    host.setup().startScene = "Sandbox";
    ASSERT_TRUE(host.Launch());
    EXPECT_TRUE(host.storesPersistent());
    engine::Log::Info(line);
  }
  std::string log = ReadAll(dir / "pocket-puzzles.log");
  // Finding the second run's line proves the log was written, which gives the absence check after
  // it its weight.
  EXPECT_NE(log.find("second run"), std::string::npos);
  EXPECT_EQ(log.find("first run"), std::string::npos);  // each run starts its own log
  EXPECT_TRUE(fs::exists(dir / "pocket-puzzles.db"));
  // With the host destroyed, logging must still work but no longer reach the file in the data
  // folder.
  engine::Log::Info("after the host is gone");
  EXPECT_EQ(ReadAll(dir / "pocket-puzzles.log").find("after the host"), std::string::npos);
  fs::remove_all(dir);
}

// An installed copy must find the assets beside it or in its prefix before the build's source tree.
TEST(AppHostTest, TheAssetsFolderIsLookedForBesideTheProgramThenInThePrefixThenInTheSourceTree) {
  const fs::path t = fs::temp_directory_path() / ("pp-assets-" + std::to_string(::getpid()));
  fs::remove_all(t);
  const fs::path exe = t / "prefix/bin/pocket-puzzles", beside = t / "prefix/bin/assets",
                 shared = t / "prefix/share/pocket-puzzles/assets", source = t / "src/assets",
                 env = t / "env";
  // Only the program's folder and the source assets exist at first. The better places are created
  // one by one below, from lowest to highest priority, so each step shows the new folder winning
  // over those already there.
  for (const fs::path& d : {exe.parent_path(), source}) fs::create_directories(d);
  const auto find = [&](const char* envPath) { return app::FindAssetsFolder(envPath, exe, source); };
  EXPECT_EQ(find(nullptr), source);
  fs::create_directories(shared);
  // Compares the folders themselves, as the returned path may be spelled differently from the one
  // built here.
  EXPECT_TRUE(fs::equivalent(find(nullptr), shared));
  fs::create_directories(beside);
  EXPECT_EQ(find(nullptr), beside);
  EXPECT_EQ(find(env.c_str()), beside);  // a variable naming a missing folder is passed over
  fs::create_directories(env);
  EXPECT_EQ(find(env.c_str()), env);
  // With no variable, no program path and a missing source folder, the answer is an empty path.
  EXPECT_EQ(app::FindAssetsFolder(nullptr, {}, t / "none"), fs::path());
  fs::remove_all(t);
}

}  // namespace

namespace {

TEST(AppHostTest, EachDesktopLaunchDealsNewBoardsAndNamesItsSeedInTheLog) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("pp-seed-" + std::to_string(::getpid()));
  std::vector<uint64_t> seeds;
  std::vector<int> firstDraws;
  for (int run = 0; run < 2; ++run) {
    // The second run starts from an empty folder too, so a different seed cannot come from data
    // the first one saved.
    fs::remove_all(dir);
    app::AppHost host;
    host.SetAudio(std::make_unique<backends::headless::RecordingAudio>(&host.world()));
    host.SetDevice(std::make_unique<backends::headless::FakeDevice>());
    host.setup().dataDir = dir.string();
    host.setup().startScene = "Sandbox";
    host.setup().freshSeed = true;
    ASSERT_TRUE(host.Launch());
    seeds.push_back(engine::Random::Seed());
    // Taken straight after Launch so it can be replayed from the seed alone. The range of about a
    // billion values makes an accidental match between the two runs very unlikely.
    firstDraws.push_back(engine::Random::Range(0, 1 << 30));
    std::string log = ReadAll(dir / "pocket-puzzles.log");
    EXPECT_NE(log.find("random seed " + std::to_string(seeds.back()) + " (replay with --seed"), std::string::npos) << log;
  }
  EXPECT_NE(seeds[0], seeds[1]);
  EXPECT_NE(firstDraws[0], firstDraws[1]);
  // The named seed replays the same draws.
  engine::Random::InitState(seeds[1]);
  // The replay must use the same range and be the first draw after seeding; it matches only if
  // Launch made no draw of its own after setting the seed.
  EXPECT_EQ(engine::Random::Range(0, 1 << 30), firstDraws[1]);
  fs::remove_all(dir);
}

}  // namespace
