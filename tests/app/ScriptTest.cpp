#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "app/Options.h"
#include "app/Script.h"

namespace {

struct Outcome {
  int code;
  std::string out, err;
};

// Options and both streams are local, so runs share no settings or text through them.
Outcome RunText(const std::string& script, const std::string& scene = "Sandbox") {
  app::Options o;
  o.scene = scene;
  std::ostringstream out, err;
  int code = app::RunScript(script, o, out, err);
  return {code, out.str(), err.str()};
}

TEST(ScriptTest, BadLinesAreRefusedWithTheirNumberBeforeAnythingRuns) {
  struct Case {
    const char* script;
    const char* message;
  } cases[] = {
      {"launch\nfly away\n", "line 2: unknown command 'fly'"},
      {"# comment\n\nwait soon\n", "line 3: wait needs seconds"},
      {"tap a 1\n", "line 1: tap takes PATH or PATH DX DY"},
      {"expect-text \"open quote\n", "line 1: unclosed quote"},
      {"online maybe\n", "line 1: online takes true or false"},
      {"screenshot shot.jpg\n", "line 1: screenshot needs a FILE.png"},
      {"now yesterday\n", "line 1: now needs a date-time"},
      {"pref-int k 99999999999\n", "line 1: pref-int needs a 32-bit whole number"},
      {"launch\nwait-http soon\n", "line 2: wait-http needs seconds"},
      {"place 1 two 3\n", "line 1: place takes SLOT ROW COL as whole numbers"},
      {"dump-board now\n", "line 1: wrong number of arguments for 'dump-board'"},
  };
  for (auto& c : cases) {
    auto r = RunText(c.script);
    EXPECT_EQ(r.code, 2) << c.script;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

TEST(ScriptTest, FailedExpectationsNameTheLineAndWhatWasFound) {
  auto r = RunText("launch\nexpect-text SandboxCount 5\nexpect-text SandboxCount 0\n");
  EXPECT_EQ(r.code, 1);
  // The whole output is compared, so the third line, whose expectation holds, must add nothing to
  // it.
  EXPECT_EQ(r.out, "FAIL line 2: expect-text SandboxCount: expected \"5\", found \"0\"\n");

  r = RunText("launch\ntap SandboxPanel\n");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("FAIL line 2: tap SandboxPanel: no active node at that path (it exists but is inactive)"),
            std::string::npos);

  r = RunText("launch\nexpect-scene Home\n");
  EXPECT_EQ(r.out, "FAIL line 2: expect-scene: expected Home, found Sandbox\n");
}

// Game commands act only on a game screen, and a place that cannot happen is a failure.
TEST(ScriptTest, GameCommandsFailClearlyOffTheirScreenAndOnBadPlaces) {
  struct OffScreen {
    const char* line;
    const char* out;
  } offScreen[] = {
      {"dump-board", "FAIL line 2: dump-board: no game board on this screen (Sandbox)\n"},
      {"place 1 0 0", "FAIL line 2: place 1 0 0: no block puzzle board on screen (scene Sandbox)\n"},
      {"shoot 3", "FAIL line 2: shoot: no shoot-merge board on this screen (Sandbox)\n"},
  };
  for (const auto& c : offScreen) {
    const auto off = RunText("launch\n" + std::string(c.line) + "\n");
    EXPECT_EQ(off.code, 1) << c.line;
    EXPECT_EQ(off.out, c.out);
  }
  Outcome r;
  const std::string open = "pref-int HowToPlaySeen 31\nlaunch\ntap classicModeBtn\nwait 0.5\n";
  struct Case {
    const char* line;
    const char* message;
  } cases[] = {
      {"place 1 9 0", "FAIL line 5: place 1 9 0: cell (9, 0) is off the board (rows and columns are 0 to 8)"},
      {"place 2 0 -1", "FAIL line 5: place 2 0 -1: cell (0, -1) is off the board"},
      {"place 0 1 1", "FAIL line 5: place 0 1 1: the tray has slots 1 to 3"},
  };
  for (auto& c : cases) {
    r = RunText(open + c.line + "\n", "BlockPuzzle");
    EXPECT_EQ(r.code, 1) << c.line;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
  }
  r = RunText(open + "place 1 0 0\ndump-board\n", "BlockPuzzle");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("\nscore "), std::string::npos);
  EXPECT_EQ(r.out.substr(r.out.size() - 4), "end\n");
}

TEST(ScriptTest, SetupCommandsAfterLaunchAreErrors) {
  auto r = RunText("launch\nseed 3\n");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("line 2: 'seed' must come before launch"), std::string::npos);
}

TEST(ScriptTest, CommandsOnTheScreenBeforeLaunchSayTheGameHasNotBeenLaunched) {
  for (const char* line : {"tap SandboxButton", "expect-text SandboxCount 0", "dump-tree", "key back"}) {
    auto r = RunText(std::string(line) + "\nlaunch\n");
    EXPECT_EQ(r.code, 2) << line;
    EXPECT_NE(r.err.find("line 1: '" + std::string(line).substr(0, std::string(line).find(' ')) +
                         "': the game has not been launched"),
              std::string::npos)
        << r.err;
  }
}

TEST(ScriptTest, DumpBoardPrintsTheOpenMinesweeperBoardAndFailsElsewhere) {
  // A saved Easy game: mines on rows 1 and 9 in the odd columns, a flag on (1,1), a question
  // mark on (1,3). Continued, then a tap in the middle floods everything between the rows.
  std::string script = "pref-int PassPrivacy 1\npref-int HowToPlaySeen 31\npref-int canLoadGame1 1\n";
  for (int k = 0; k < 10; ++k) {
    script += "pref-int game1minePosR" + std::to_string(k) + (k < 5 ? " 1\n" : " 9\n");
    script += "pref-int game1minePosC" + std::to_string(k) + " " + std::to_string(2 * (k % 5) + 1) + "\n";
  }
  script +=
      "pref-int Easy91 2\npref-int Easy93 3\nlaunch\nwait 2.5\ntap minesweeperBtn\ntap easyBtn\nwait 0.5\n"
      "tap continueBtn\ntap MineBlockBtn_5_5\nwait 2\ndump-board\ntap backBtn\nwait 0.5\ndump-board\n";
  auto r = RunText(script, "");
  EXPECT_EQ(r.code, 1) << r.err;
  const std::string board =
      "F # ? # # # # # #\n"
      "1 2 1 2 1 2 1 2 1\n"
      "0 0 0 0 0 0 0 0 0\n"
      "0 0 0 0 0 0 0 0 0\n"
      "0 0 0 0 0 0 0 0 0\n"
      "0 0 0 0 0 0 0 0 0\n"
      "0 0 0 0 0 0 0 0 0\n"
      "1 2 1 2 1 2 1 2 1\n"
      "# # # # # # # # #\n"
      "end\n";
  const auto backLine = std::count(script.begin(), script.end(), '\n');  // the last line, on the hub
  EXPECT_NE(r.out.find(board + "FAIL line " + std::to_string(backLine) + ": dump-board: no game board on this screen (Home)"),
            std::string::npos)
      << r.out;
}

TEST(ScriptTest, DumpPrefsIsSortedAndTyped) {
  auto r = RunText("pref-text b \"two words\"\npref-int a 3\nlaunch\ndump-prefs\n");
  EXPECT_EQ(r.code, 0) << r.err;
  // b is set first but printed second. Tabs separate the fields, and the quotes only hold the two
  // words together as one value.
  EXPECT_EQ(r.out, "a\tint\t3\nb\ttext\ttwo words\n");
}

TEST(ScriptTest, ShootTakesAColumnAndDumpBoardPrintsTheShootMergeBoard) {
  // There is no launch here, yet the column is what gets reported.
  auto r = RunText("shoot 6\n");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("line 1: shoot takes a column 0 to 5"), std::string::npos) << r.err;

  // A saved 8 and 2 in the top row, continued; the launcher's tile is not ready in the first frames.
  r = RunText(
      "pref-int canContinue 1\npref-int ShootMergeBtnValue00 8\npref-int ShootMergeBtnValue05 2\n"
      "pref-int ShootMergeScore 7\nlaunch\nframes 1\ndump-board\nwait 0.5\ntap continueLastTimeBtn\nwait 0.5\n"
      "dump-board\n",
      "ShootMerge");
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  const std::string rows = "8 . . . . 2\n. . . . . .\n. . . . . .\n. . . . . .\n. . . . . .\n. . . . . .\n. . . . . .\n";
  const std::string first = rows + "next -\nscore 7\nend\n";
  // This must stop the test on a mismatch: the next substr starts at first.size(), which would be
  // out of range for a shorter output.
  ASSERT_EQ(r.out.substr(0, first.size()), first);
  const std::string second = r.out.substr(first.size());
  // The second dump is checked in pieces, which leaves the value after next open.
  EXPECT_EQ(second.substr(0, rows.size()), rows);
  EXPECT_EQ(second.find("next -"), std::string::npos) << second;
  EXPECT_NE(second.find("\nscore 7\nend\n"), std::string::npos) << second;
}

TEST(ScriptTest, AnUnknownStartSceneIsAnError) {
  auto r = RunText("launch\n", "NoSuchScene");
  EXPECT_EQ(r.code, 2);
}

TEST(OptionsTest, UnknownOptionsAndBadValuesAreClearErrors) {
  struct Case {
    std::vector<std::string> args;
    std::string error;  // empty: accepted
  } cases[] = {
      {{"--help"}, ""},
      {{"--data-dir", "/tmp/x", "--lang", "Portuguese", "--offline", "--window", "600x1000"}, ""},
      {{"--frobnicate"}, "unknown option '--frobnicate' (see --help)"},
      {{"--headless"}, "--headless needs --script FILE"},
      {{"--window", "big"}, "--window needs WxH with each side from 100 to 10000 pixels, e.g. 540x960"},
      {{"--ads", "sometimes"}, "--ads takes fill or nofill"},
      {{"--seed", "-4"}, "--seed needs a whole number >= 0"},
      {{"--data-dir"}, "--data-dir needs a folder"},
      {{"--script", "play.txt"}, "--script plays only without a window: add --headless (pocket-puzzles --headless --script FILE)"},
      {{"--window", "50x50"}, "--window needs WxH with each side from 100 to 10000 pixels, e.g. 540x960"},
      {{"--verbose", "--headless", "--script", "play.txt"}, ""},
  };
  // ParseOptions returns an empty string when it accepts the arguments. Messages are compared
  // whole, so new wording in the parser needs the same change in the table.
  for (auto& c : cases) {
    app::Options o;
    EXPECT_EQ(app::ParseOptions(c.args, o), c.error) << c.args[0];
  }
  std::string usage = app::UsageText();
  for (const char* opt : {"--data-dir", "--headless", "--script", "--lang", "--offline", "--scene", "--config"})
    EXPECT_NE(usage.find(opt), std::string::npos) << opt;
}

}  // namespace
