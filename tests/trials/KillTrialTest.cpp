// The game is killed (SIGKILL) at random moments of random play and started again on the same
// data folder, many times over; after each kill the database must pass SQLite's integrity check
// and every saved Minesweeper game must be whole: its full mine layout there, and no exploded
// mine under a game still offered for continuing. PP_KILL_TRIAL_KILLS sets the count (100).
// A second trial, a quarter as many kills, strikes between a rewarded video's end and the end
// of its claim: the diamonds the video earned must be in the file, once, after every kill.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <thread>

#include "backends/native/SqliteStore.h"
#include "games/minesweeper/MineRules.h"
#include "games/minesweeper/MineSave.h"
#include "../support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct TempDir : test_support::TempDir {
  TempDir() : test_support::TempDir("pp-kill") {}
};

// The preferences as the file holds them (the game is not running), or a problem.
std::string ReadPrefs(const fs::path& db, std::map<std::string, int64_t>& ints) {
  sqlite3* h = nullptr;
  if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(h);
    return "cannot open the database";
  }
  std::string problem;
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(h, "PRAGMA integrity_check", -1, &st, nullptr);
  if (sqlite3_step(st) != SQLITE_ROW || std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) != "ok")
    problem = "integrity check failed";
  sqlite3_finalize(st);
  sqlite3_prepare_v2(h, "SELECT key, int_value FROM prefs WHERE kind = 'int'", -1, &st, nullptr);
  while (problem.empty() && sqlite3_step(st) == SQLITE_ROW)
    ints[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = sqlite3_column_int64(st, 1);
  sqlite3_finalize(st);
  sqlite3_close(h);
  return problem;
}

// Empty when every saved game of the file is whole; counts the games found.
std::string CheckSavedGames(const std::map<std::string, int64_t>& ints, int& games) {
  auto get = [&](const std::string& key) -> std::optional<int64_t> {
    auto it = ints.find(key);
    return it == ints.end() ? std::nullopt : std::optional<int64_t>(it->second);
  };
  for (int m = 1; m <= 3; ++m) {
    if (get(MineSave::CanLoadGameKey(m)).value_or(0) == 0) continue;
    ++games;
    const mines::BoardShape& shape = *mines::ShapeOfMode(m);
    std::set<std::pair<int64_t, int64_t>> mines;
    for (int k = 0; k < shape.totalMineNum; ++k) {
      auto r = get(MineSave::MinePosRKey(m, k)), c = get(MineSave::MinePosCKey(m, k));
      if (!r || !c) return "size " + std::to_string(m) + ": saved game without mine " + std::to_string(k);
      if (!shape.Contains(static_cast<int>(*r), static_cast<int>(*c)) || !mines.insert({*r, *c}).second)
        return "size " + std::to_string(m) + ": mine " + std::to_string(k) + " off the board or twice";
    }
    for (int row = 1; row <= shape.rowSize; ++row)
      for (int col = 1; col <= shape.columnSize; ++col)
        if (get(MineSave::CellKey(m, row, shape.columnSize, col)).value_or(0) ==
            static_cast<int64_t>(mines::MineState::Exploded))
          return "size " + std::to_string(m) + ": a lost game is offered again";
  }
  return {};
}

std::string Script(const fs::path& data, int run, const char* size) {
  std::string s = "seed " + std::to_string(run) + "\ndata-dir \"" + data.string() + "\"\npref-int PassPrivacy 1\npref-int HowToPlaySeen 31\n";
  s += "launch\nwait 2.5\ntap minesweeperBtn\ntap " + std::string(size) + "\nwait 0.5\n";
  // Random taps on whatever buttons are up (continue, cells, flag mode, back, the hub ...).
  s += "soak 100000 " + std::to_string(run) + "\n";
  return s;
}

TEST(KillTrialTest, RandomKillsDuringPlayNeverLeaveABrokenSave) {
  const char* env = std::getenv("PP_KILL_TRIAL_KILLS");
  const int wanted = env ? std::atoi(env) : 100;
  TempDir data, work;
  const fs::path script = work.path / "play.txt", out = work.path / "out.txt";
  std::mt19937 rng(20261224);
  std::uniform_int_distribution<int> delayMs(0, 250);
  const char* sizes[] = {"easyBtn", "mediumBtn", "hardBtn"};
  int kills = 0, games = 0, ended = 0;
  const auto start = Clock::now();
  // Random play may also quit the game by its own quit dialog before the kill: such a run counts
  // as a relaunch, not a kill, and the trial goes on until it has made its kills.
  // Bounded in time as well: a machine too slow for it fails the trial rather than stalling CI.
  const auto budget = std::chrono::seconds(240);
  for (int run = 1; kills < wanted && run <= 2 * wanted && Clock::now() - start < budget; ++run) {
    std::ofstream(script) << Script(data.path, run, sizes[run % 3]);
    const pid_t pid = fork();
    if (pid == 0) {
      const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(fd, 1);
      dup2(fd, 2);
      execl(PP_GAME_EXE, PP_GAME_EXE, "--headless", "--script", script.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    // The moment is counted from the start of the random play (the soak's first line), so a
    // slow launch on a busy machine still gets killed in play, not while loading.
    const auto launched = Clock::now();
    auto running = [pid] {
      siginfo_t info{};
      return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
    };
    while (Clock::now() - launched < std::chrono::seconds(20) && running()) {
      std::ifstream in(out);
      const std::string text{std::istreambuf_iterator<char>(in), {}};
      if (text.find("\ntap ") != std::string::npos || text.rfind("tap ", 0) == 0) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(rng)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
      ++kills;
    } else {
      // Ended before the kill: quit by its own dialog (0) or a step that found no button (1).
      ++ended;
      std::ifstream in(out);
      const std::string text{std::istreambuf_iterator<char>(in), {}};
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) <= 1) << "run " << run << " status " << status << "\n" << text;
    }
    std::map<std::string, int64_t> ints;
    const std::string problem = ReadPrefs(data.path / backends::native::SqliteDatabase::kFileName, ints);
    ASSERT_EQ(problem, "") << "after run " << run;
    const std::string broken = CheckSavedGames(ints, games);
    ASSERT_EQ(broken, "") << "after run " << run;
    for (auto& e : fs::directory_iterator(data.path))
      ASSERT_EQ(e.path().filename().string().find(".corrupt-"), std::string::npos) << "a kill damaged the file";
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const std::string figures = "kill trial: " + std::to_string(kills) + " kills, " + std::to_string(ended) +
                              " runs ended first, " + std::to_string(games) + " saved games whole after a kill, " +
                              std::to_string(static_cast<int>(seconds)) + " s";
  std::printf("%s\n", figures.c_str());
  std::ofstream(fs::path(PP_TRIALS_DIR) / "kill.txt") << figures << "\n";
  EXPECT_EQ(kills, wanted);
  // Kills that never found a game in progress would have tested nothing.
  EXPECT_GE(games, wanted / 4);
}

// The shop's video watched to its end, closed, and its claim tapped; each dump-prefs line marks
// a moment for the watching trial: the first the video's end, the last the claim's end.
std::string ClaimScript(const fs::path& data, int run) {
  return "seed " + std::to_string(run) + "\ndata-dir \"" + data.string() +
         "\"\npref-int PassPrivacy 1\nads fill\nlaunch\nwait 6\ntap addMoneyBtn\nwait 0.5\n"
         "tap videoAddDiamondBtn\nwait 5.5\ndump-prefs\ntap AdFullScreen/adCloseBtn\nwait 1.5\n"
         "tap claimDiamondBtn\nwait 3\ndump-prefs\n";
}

int Markers(const fs::path& out) {
  std::ifstream in(out);
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  int n = 0;
  for (size_t at = text.find("PassPrivacy\t"); at != std::string::npos; at = text.find("PassPrivacy\t", at + 1)) ++n;
  return n;
}

// Starts the game on `script`, its output in `out`.
pid_t StartGame(const fs::path& script, const fs::path& out) {
  std::ofstream(out, std::ios::trunc).close();  // no marker of the run before may be read
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, 1);
    dup2(fd, 2);
    execl(PP_GAME_EXE, PP_GAME_EXE, "--headless", "--script", script.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

// Waits (polling closely: the headless game runs far faster than real time) until `out` holds
// `count` markers or the game has ended; false when it ended or took too long.
bool WaitForMarkers(pid_t pid, const fs::path& out, int count) {
  const auto start = Clock::now();
  while (Clock::now() - start < std::chrono::seconds(20)) {
    if (Markers(out) >= count) return true;
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid != 0)
      return false;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  return false;
}

// Once a rewarded video has completed, its diamonds stand: a kill at any moment from the video's
// end to after its claim panel has closed must find them in the file, once.
TEST(KillTrialTest, AKillAfterACompletedVideoNeverLosesItsReward) {
  const char* env = std::getenv("PP_KILL_TRIAL_KILLS");
  const int wanted = std::max(5, (env ? std::atoi(env) : 100) / 4);
  TempDir data, work;
  const fs::path script = work.path / "claim.txt", out = work.path / "out.txt";
  const fs::path db = data.path / backends::native::SqliteDatabase::kFileName;
  auto balance = [&] {
    std::map<std::string, int64_t> ints;
    EXPECT_EQ(ReadPrefs(db, ints), "");
    return ints.count("moneyCount") ? ints["moneyCount"] : 0;
  };

  // One run to its end measures the stretch from the video's end to the claim's end.
  std::ofstream(script) << ClaimScript(data.path, 0);
  pid_t pid = StartGame(script, out);
  ASSERT_TRUE(WaitForMarkers(pid, out, 1)) << "the video never completed";
  const auto ended = Clock::now();
  ASSERT_TRUE(WaitForMarkers(pid, out, 2));
  const auto stretch = std::max<int64_t>(
      2000, std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - ended).count());
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  ASSERT_EQ(balance(), 100) << "the shop's video did not pay";

  std::mt19937 rng(20270103);
  std::uniform_int_distribution<int64_t> delayUs(0, stretch + stretch / 5);
  int kills = 0, finished = 0;
  const auto start = Clock::now();
  for (int run = 1; kills < wanted && run <= 3 * wanted && Clock::now() - start < std::chrono::seconds(120); ++run) {
    const int64_t before = balance();
    std::ofstream(script) << ClaimScript(data.path, run);
    pid = StartGame(script, out);
    ASSERT_TRUE(WaitForMarkers(pid, out, 1)) << "run " << run << ": the video never completed";
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      ++kills;
    else
      ++finished;
    ASSERT_EQ(balance(), before + 100) << "run " << run << ": a kill after the video's end lost or doubled its reward";
  }
  const std::string figures = "claim kill trial: " + std::to_string(kills) + " kills after a completed video, " +
                              std::to_string(finished) + " runs ended first, stretch " +
                              std::to_string(stretch / 1000) + " ms";
  std::printf("%s\n", figures.c_str());
  std::ofstream(fs::path(PP_TRIALS_DIR) / "kill-claim.txt") << figures << "\n";
  EXPECT_EQ(kills, wanted);
}

}  // namespace
