// Saved Minesweeper games under hard conditions: every moment's keys in one commit, counters
// stored at the edge of their range, a game flag without its mines.
#include <climits>
#include <map>

#include "MinesFixture.h"

namespace {

using namespace mines_test;

// The memory store, with each durable commit recorded as the keys it wrote: a write outside a
// batch is a commit of its own, a batch is one commit at its end.
class CommitLog final : public engine::IPrefsStore {
 public:
  std::vector<std::map<std::string, int32_t>> commits;
  int32_t GetInt(std::string_view k, int32_t d) override { return inner->GetInt(k, d); }
  std::string GetString(std::string_view k, std::string_view d) override { return inner->GetString(k, d); }
  bool HasKey(std::string_view k) override { return inner->HasKey(k); }
  std::vector<Entry> All() override { return inner->All(); }
  void SetInt(std::string_view k, int32_t v) override {
    inner->SetInt(k, v);
    Wrote(k, v);
  }
  void SetString(std::string_view k, std::string_view v) override {
    inner->SetString(k, v);
    Wrote(k, 0);
  }
  void DeleteKey(std::string_view k) override {
    inner->DeleteKey(k);
    Wrote(k, 0);
  }
  void DeleteAll() override { inner->DeleteAll(); }
  void BeginBatch() override { ++depth; }
  void EndBatch() override {
    if (--depth == 0 && !open.empty()) commits.push_back(std::move(open)), open.clear();
  }
  std::unique_ptr<engine::IPrefsStore> inner = engine::MakeMemoryPrefsStore();

 private:
  void Wrote(std::string_view k, int32_t v) {
    open[std::string(k)] = v;
    if (depth == 0) commits.push_back(std::move(open)), open.clear();
  }
  int depth = 0;
  std::map<std::string, int32_t> open;
};

class MineEdgesTest : public MinesFixture {
 protected:
  void SetUp() override {
    MinesFixture::SetUp();
    engine::PlayerPrefs::Bind(&log);
    // The first-visit how-to-play would cover the board; its key is no part of a game's commits.
    engine::PlayerPrefs::SetInt(Keys::HowToPlaySeen, 31);
    log.commits.clear();
  }
  CommitLog log;
};

TEST_F(MineEdgesTest, AFreshHardBoardIsOneCommit) {
  Open(3);
  ASSERT_EQ(log.commits.size(), 1u);
  EXPECT_EQ(log.commits[0].size(), 480u + 2u);  // every cell, the flag count and the score
}

// A kill between the opened mine and the end of the saved game would offer the lost board again.
TEST_F(MineEdgesTest, AnOpenedMineEndsTheSavedGameInTheSameCommit) {
  Open(1);
  FirstTouch(5, 5);
  ASSERT_EQ(Pref(MineSave::CanLoadGameKey(1)), 1);
  const Cell mine = Mines()[0];
  log.commits.clear();
  TapCell(mine.row, mine.column);
  ASSERT_EQ(log.commits.size(), 1u);
  const auto& c = log.commits[0];
  EXPECT_EQ(c.at(MineSave::CellKey(1, mine.row, 9, mine.column)), static_cast<int32_t>(MineState::Exploded));
  EXPECT_EQ(c.at(MineSave::CanLoadGameKey(1)), 0);
}

TEST_F(MineEdgesTest, AFlagAndTheFlagCountAreOneCommit) {
  Open(1);
  FirstTouch(5, 5);
  const Cell mine = Mines()[0];
  log.commits.clear();
  FlagTap(mine.row, mine.column);
  ASSERT_EQ(log.commits.size(), 1u);
  EXPECT_EQ(log.commits[0].at(MineSave::CellKey(1, mine.row, 9, mine.column)), static_cast<int32_t>(MineState::Flagged));
  EXPECT_EQ(log.commits[0].at(MineSave::FlagedMineNumKey(1)), 1);
}

// A saved Hard game with its mines in the first rows, and the given counters.
void SaveHardGame(int32_t seconds, int32_t flags, int32_t score) {
  using engine::PlayerPrefs;
  PlayerPrefs::SetInt(MineSave::CanLoadGameKey(3), 1);
  for (int k = 0; k < 99; ++k) {
    PlayerPrefs::SetInt(MineSave::MinePosRKey(3, k), k / 16 + 1);
    PlayerPrefs::SetInt(MineSave::MinePosCKey(3, k), k % 16 + 1);
  }
  PlayerPrefs::SetInt(MineSave::PassedSecondsKey(3), seconds);
  PlayerPrefs::SetInt(MineSave::FlagedMineNumKey(3), flags);
  PlayerPrefs::SetInt(MineSave::ScoreKey(3), score);
}

// A count that cannot be right is read as the default; one that can is shown as it is; the
// arithmetic on them stays in range (UBSan would stop the run otherwise).
TEST_F(MineEdgesTest, CountersAtTheEdgeOfTheirRange) {
  const struct {
    int32_t seconds, flags;
    const char* remaining;  // 99 mines less the flags read
    int32_t secondsAfterOne;
  } cases[] = {
      {INT32_MAX, 0, "99", INT32_MAX},      {INT32_MAX - 1, 0, "99", INT32_MAX}, {-5, 0, "99", 1},
      {INT32_MIN, INT32_MIN, "99", 1},      {10, INT32_MAX, "99", 11},           {10, 481, "99", 11},
      {10, -1, "99", 11},                   {10, 480, "-381", 11},              {10, 7, "92", 11},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.seconds) + " s, " + std::to_string(c.flags) + " flags");
    log.inner->DeleteAll();
    SaveHardGame(c.seconds, c.flags, 0);
    Relaunch();
    Open(3);
    ASSERT_TRUE(Active("ContinueUI"));
    EXPECT_EQ(ui()->mineRemainNumText->text, c.remaining);
    Tap("continueBtn");
    Run(1.05);
    EXPECT_EQ(Pref(MineSave::PassedSecondsKey(3)), c.secondsAfterOne);
    // A flag placed on top of any count read stays within range.
    FlagTap(10, 10);
    EXPECT_GE(board()->btnMap.flagedMineNum, 1);
  }
}

TEST_F(MineEdgesTest, AGameFlagWithoutItsWholeLayoutIsNoSavedGame) {
  const struct {
    const char* name;
    void (*spoil)();
  } cases[] = {
      {"whole", [] {}},
      {"no layout at all",
       [] {
         for (int k = 0; k < 99; ++k) {
           engine::PlayerPrefs::DeleteKey(MineSave::MinePosRKey(3, k));
           engine::PlayerPrefs::DeleteKey(MineSave::MinePosCKey(3, k));
         }
       }},
      {"one mine missing", [] { engine::PlayerPrefs::DeleteKey(MineSave::MinePosCKey(3, 98)); }},
      {"a mine off the board", [] { engine::PlayerPrefs::SetInt(MineSave::MinePosRKey(3, 5), 31); }},
      {"a mine twice", [] { engine::PlayerPrefs::SetInt(MineSave::MinePosCKey(3, 1), 1); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log.inner->DeleteAll();
    SaveHardGame(30, 0, 0);
    c.spoil();
    Relaunch();
    Open(3);
    const bool whole = std::string(c.name) == "whole";
    EXPECT_EQ(Active("ContinueUI"), whole);
    EXPECT_EQ(board()->btnMap.firstTouch, !whole);
  }
}

}  // namespace
