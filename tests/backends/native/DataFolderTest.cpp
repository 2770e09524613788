#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "backends/native/AnalyticsLog.h"
#include "backends/native/DataFiles.h"
#include "backends/native/PrivateFiles.h"
#include "backends/native/SqliteStore.h"
#include "engine/Log.h"
#include "engine/analytics/Analytics.h"
#include "../../support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using backends::native::LineFile;
using backends::native::SqliteDatabase;

struct TempDir : test_support::TempDir {
  TempDir() : test_support::TempDir("pp-folder") {}
};

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// lstat looks at a link itself, not at its target. A path that cannot be read gives 07777, which
// matches none of the modes expected here, so a missing file fails the check.
mode_t ModeOf(const fs::path& p) {
  struct stat st{};
  return ::lstat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 07777;
}

// Runs body in a child under a file-size limit of `limit` bytes (a disk that is full there).
int WithFileSizeLimit(rlim_t limit, const std::function<bool()>& body) {
  const pid_t pid = fork();
  if (pid == 0) {
    // By default a write past the limit kills the process with this signal. Ignored, the write
    // fails with an error instead, as it would on a full disk.
    signal(SIGXFSZ, SIG_IGN);
    rlimit now{};
    getrlimit(RLIMIT_FSIZE, &now);
    // Only the soft limit is lowered; the hard one is passed back as it was.
    const rlimit small{limit, now.rlim_max};
    setrlimit(RLIMIT_FSIZE, &small);
    // _exit skips the exit handlers and buffered output the child inherited from the test program.
    // The body's own objects are already destroyed, as it has returned.
    _exit(body() ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // 0 means the body held and 1 that it did not; -1 marks a child ended by a signal, so a crash
  // cannot pass for success.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DataFolderTest, FolderIs0700AndFilesAre0600WhateverTheUmask) {
  for (mode_t mask : {mode_t{0}, mode_t{022}, mode_t{077}, mode_t{0777}}) {
    SCOPED_TRACE(mask);
    TempDir dir;
    const fs::path data = dir.path / "share" / "pocket-puzzles";
    const mode_t old = ::umask(mask);
    {
      auto opened = SqliteDatabase::Open(data.string());
      opened.prefs->SetInt("coins", 3);
      LineFile log;
      std::string error;
      ASSERT_TRUE(log.Open((data / "pocket-puzzles.log").string(), LineFile::Mode::Fresh, error)) << error;
      ASSERT_TRUE(log.Append("a line", error)) << error;
      EXPECT_EQ(ModeOf(data), 0700u);
      EXPECT_EQ(ModeOf(data.parent_path()), 0700u) << "a parent made for the folder";
      for (const char* name : {"pocket-puzzles.db", "pocket-puzzles.db-wal", "pocket-puzzles.db-shm", "pocket-puzzles.log"})
        EXPECT_EQ(ModeOf(data / name), 0600u) << name;
    }
    ::umask(old);
  }
}

TEST(DataFolderTest, SymbolicLinksInTheDataFolderAreNotFollowed) {
  TempDir dir;
  const fs::path victim = dir.path / "victim.txt";
  std::ofstream(victim) << "precious\n";
  const fs::path data = dir.path / "data";
  fs::create_directories(data);

  fs::create_symlink(victim, data / "pocket-puzzles.log");
  fs::create_symlink(victim, data / "analytics.jsonl");
  {
    // The two modes treat a link differently: Fresh puts a new file in its place, while Append,
    // which would have to keep the old content, refuses to open it.
    LineFile log;
    std::string error;
    ASSERT_TRUE(log.Open((data / "pocket-puzzles.log").string(), LineFile::Mode::Fresh, error)) << error;
    EXPECT_TRUE(log.Append("this run", error)) << error;
    LineFile appended;
    EXPECT_FALSE(appended.Open((data / "analytics.jsonl").string(), LineFile::Mode::Append, error));
    EXPECT_NE(error.find("symbolic link"), std::string::npos) << error;
  }
  // The link itself was replaced by this run's log; what it pointed at is untouched.
  EXPECT_FALSE(fs::is_symlink(data / "pocket-puzzles.log"));
  EXPECT_EQ(ReadFile(data / "pocket-puzzles.log"), "this run\n");
  EXPECT_EQ(ReadFile(victim), "precious\n");

  // A link in place of either the database or its write-ahead log must make Open fall back to a
  // store that is not persistent. prefs still takes values then, and the link and its target stay
  // as they were.
  for (const char* name : {"pocket-puzzles.db", "pocket-puzzles.db-wal"}) {
    SCOPED_TRACE(name);
    const fs::path folder = dir.path / name;
    fs::create_directories(folder);
    fs::create_symlink(victim, folder / name);
    auto opened = SqliteDatabase::Open(folder.string());
    EXPECT_FALSE(opened.persistent);
    opened.prefs->SetInt("coins", 1);
    EXPECT_EQ(ReadFile(victim), "precious\n");
    EXPECT_TRUE(fs::is_symlink(folder / name));
  }
}

// Links above the data folder (a home on another disk) and the folder itself are the user's;
// only links inside it are refused.
TEST(DataFolderTest, LinksOnTheWayToTheDataFolderAreFollowed) {
  const struct {
    const char* name;
    const char* link;    // made as a link to "real"
    const char* dataDir;  // as the player's settings name it
  } cases[] = {
      {"home through a link", "home", "home/.local/share/pocket-puzzles"},
      {"data folder itself a link", "pocket-puzzles", "pocket-puzzles"},
      {"link two levels up", "mnt", "mnt/user/pocket-puzzles"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    fs::create_directories(dir.path / "real");
    fs::create_symlink(dir.path / "real", dir.path / c.link);
    const std::string dataDir = (dir.path / c.dataDir).string();
    {
      auto opened = SqliteDatabase::Open(dataDir);
      EXPECT_TRUE(opened.persistent);
      EXPECT_FALSE(opened.readOnly);
      EXPECT_EQ(opened.folder, fs::canonical(dataDir).string());
      opened.prefs->SetInt("moneyCount", 345);
    }
    auto opened = SqliteDatabase::Open(dataDir);
    EXPECT_TRUE(opened.persistent);
    EXPECT_EQ(opened.prefs->GetInt("moneyCount", 0), 345);
    EXPECT_GT(fs::file_size(fs::canonical(dataDir) / SqliteDatabase::kFileName), 0u);
  }
}

// A kill between writing a file's part and renaming it leaves the part: the next start
// removes it, but not a part another copy of the game is writing now, nor anything linked.
TEST(DataFolderTest, StalePartFilesAreRemovedAtStart) {
  TempDir dir;
  const fs::path victim = dir.path / "victim.part";
  std::ofstream(victim) << "precious\n";
  const fs::path data = dir.path / "data";
  fs::create_directories(data / "sub");
  const auto hourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (const char* name : {"IconAdConfig.txt.part", "3141592.mp4.part", "sub/old.part"}) {
    std::ofstream(data / name) << "half";
    fs::last_write_time(data / name, hourAgo);
  }
  std::ofstream(data / "being-written.part") << "now";
  std::ofstream(data / "IconAdConfig.txt") << "feed";
  fs::last_write_time(data / "IconAdConfig.txt", hourAgo);
  fs::create_symlink(victim, data / "linked.part");
  fs::last_write_time(victim, hourAgo);
  fs::create_symlink(dir.path, data / "linked-folder");

  EXPECT_EQ(backends::native::RemoveStalePartFiles(data.string()), 3);
  for (const char* gone : {"IconAdConfig.txt.part", "3141592.mp4.part", "sub/old.part"})
    EXPECT_FALSE(fs::exists(data / gone)) << gone;
  for (const char* kept : {"being-written.part", "IconAdConfig.txt", "linked.part"})
    EXPECT_TRUE(fs::exists(fs::symlink_status(data / kept))) << kept;
  EXPECT_EQ(ReadFile(victim), "precious\n");
}

// A full disk: a line that does not fit is cut off whole, what came before stays.
TEST(DataFolderTest, LinesFilesKeepWhatWasWrittenBeforeOnAFullDisk) {
  TempDir dir;
  const fs::path file = dir.path / "events.jsonl";
  {
    LineFile out;
    std::string error;
    ASSERT_TRUE(out.Open(file.string(), LineFile::Mode::Append, error));
    ASSERT_TRUE(out.Append("first", error));
  }
  // The limit falls inside the second line: it must not be left half written.
  EXPECT_EQ(WithFileSizeLimit(10, [&] {
              // "first" and its newline take 6 bytes, leaving 4 below the limit of 10. "second
              // line" needs 12 and must go entirely, after which "ok" needs 3 and fits, for 9 in
              // all.
              LineFile out;
              std::string error;
              return out.Open(file.string(), LineFile::Mode::Append, error) && !out.Append("second line", error) &&
                     out.Append("ok", error);
            }),
            0);
  EXPECT_EQ(ReadFile(file), "first\nok\n");

  // A fresh log on a disk with no room at all: the previous run's log stays, no stray file.
  const fs::path log = dir.path / "pocket-puzzles.log";
  std::ofstream(log) << "previous run\n";
  // Open succeeds even with no room, and only Append fails, so the old log may not be given up
  // before a line of the new one has been written.
  EXPECT_EQ(WithFileSizeLimit(0, [&] {
              LineFile out;
              std::string error;
              return out.Open(log.string(), LineFile::Mode::Fresh, error) && !out.Append("this run", error);
            }),
            0);
  EXPECT_EQ(ReadFile(log), "previous run\n");
  EXPECT_FALSE(fs::exists(log.string() + ".new"));
}

TEST(DataFolderTest, AnalyticsKeepsEarlierEventsWhenTheDiskFills) {
  TempDir dir;
  namespace an = engine::analytics;
  an::Analytics::Reset();
  an::Analytics::Initialize();
  {
    // The log gets its events through Analytics and not from a direct call, so it must exist
    // before the event is raised. Leaving the block closes it before the file is read.
    backends::native::AnalyticsLog log(dir.path.string());
    an::Analytics::NewAdEvent(an::AdAction::Show, an::AdType::Banner, "top_on", "hom_bnr");
  }
  const std::string before = ReadFile(dir.path / backends::native::AnalyticsLog::kFileName);
  // With an empty file the later comparison would prove nothing.
  ASSERT_FALSE(before.empty());
  // 20 bytes of room are less than one event takes, so both events are dropped and counted.
  EXPECT_EQ(WithFileSizeLimit(static_cast<rlim_t>(before.size() + 20), [&] {
              backends::native::AnalyticsLog log(dir.path.string());
              an::Analytics::NewAdEvent(an::AdAction::Show, an::AdType::Interstitial, "top_on", "int_default");
              an::Analytics::NewAdEvent(an::AdAction::Clicked, an::AdType::Interstitial, "top_on", "int_default");
              return log.dropped() == 2;
            }),
            0);
  EXPECT_EQ(ReadFile(dir.path / backends::native::AnalyticsLog::kFileName), before);
  an::Analytics::Reset();
}

TEST(DataFolderTest, TemporaryFoldersOfRunsThatAreGoneAreRemoved) {
  TempDir root;
  std::string error;
  const std::string mine = backends::native::MakeTemporaryDataFolder(root.path.string(), error);
  ASSERT_FALSE(mine.empty()) << error;
  // A run killed before its exit: its folder stays behind.
  std::string dead;
  // The child makes its folder in its own memory, so the name has to come back through a pipe.
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  if (fork() == 0) {
    std::string e;
    const std::string made = backends::native::MakeTemporaryDataFolder(root.path.string(), e);
    const ssize_t n = write(fds[1], made.data(), made.size());
    // SIGKILL cannot be caught, so no cleanup code runs and the folder stays.
    raise(SIGKILL);
    _exit(static_cast<int>(n));
  }
  // The parent must close its own write end, or read would never see the end of the data and the
  // loop would hang.
  close(fds[1]);
  char buf[512];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) dead.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  // A dead child keeps its process id until it is waited for; after this the id no longer belongs
  // to a process of this test.
  wait(nullptr);
  ASSERT_TRUE(fs::is_directory(dead)) << dead;
  const fs::path foreign = root.path / "pocket-puzzles-handmade";  // no owner file: not ours to judge
  fs::create_directories(foreign);

  // Exactly one folder goes: the dead child's. The one made by this process has a living owner.
  EXPECT_EQ(backends::native::RemoveStaleTemporaryDataFolders(root.path.string()), 1);
  EXPECT_FALSE(fs::exists(dead));
  EXPECT_TRUE(fs::is_directory(mine));
  EXPECT_TRUE(fs::is_directory(foreign));
  EXPECT_EQ(ModeOf(mine), 0700u);
}

}  // namespace
