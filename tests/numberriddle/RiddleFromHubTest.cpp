// The 3x3 easy board played from the hub through the automation driver, as a player would:
// the board is read with dump-board, the presses are computed from what it printed and sent
// as taps on the tiles, whatever the scramble was.
#include <gtest/gtest.h>

#include <sstream>

#include "app/AppHost.h"
#include "app/Options.h"
#include "app/Script.h"
#include "RiddleSolver.h"

namespace {

class RiddleFromHubTest : public ::testing::Test {
 protected:
  std::ostringstream out, err;
  app::Options options;
  std::unique_ptr<app::ScriptSession> session;

  void SetUp() override {
    app::BindNativeAssets();
    session = std::make_unique<app::ScriptSession>(options, out, err);
  }

  // Runs a piece of script and returns what it printed.
  std::string Run(const std::string& text) {
    out.str("");
    const int rc = session->Feed(text);
    EXPECT_EQ(rc, 0) << text << "\n" << out.str() << err.str();
    return out.str();
  }
};

TEST_F(RiddleFromHubTest, SolvesTheEasy3x3BoardByPressesComputedFromItsDump) {
  Run("pref-int PassPrivacy 1\npref-int HowToPlaySeen 31\nlaunch\nwait 2.5\ntap numberRiddleBtn\ntap Easy33Btn\n"
      "expect-text map3x3Obj/nowStepText \"Steps 0\"\n");
  // During the scramble presses are refused; once it is over the board is printed.
  Run("wait 7\n");
  const auto dumped = riddle_test::ParseDump(Run("dump-board\n"));
  ASSERT_TRUE(dumped) << out.str();
  ASSERT_EQ(dumped->n, 3);
  EXPECT_EQ(dumped->steps, 0);
  const auto presses = riddle_test::Solve(*dumped);
  ASSERT_TRUE(presses) << "the scramble left an unsolvable board";
  ASSERT_FALSE(presses->empty()) << "the scramble left the board solved";

  for (size_t i = 0; i < presses->size(); ++i) {
    Run("tap 3_3/" + std::to_string((*presses)[i]) + "\nwait 0.2\n");
    if (i + 1 < presses->size()) {
      const auto now = riddle_test::ParseDump(Run("dump-board\n"));
      ASSERT_TRUE(now);
      EXPECT_EQ(now->steps, static_cast<int>(i) + 1) << "one step per accepted press";
    }
  }
  Run("expect-active numberRiddlePassLevelFX true\nwait 0.6\n"
                                  "expect-active numberRiddlePassLevelUI true\n"
                                  "expect-pref-int numberRiddle33Level 2\n");
  // The used time and the best time read the same, and the best time is stored.
  auto tree = Run("dump-tree numberRiddlePassLevelUI\n");
  const auto used = tree.find("numberRidleUsedTimeText");
  const auto best = tree.find("numberRiddleBestTimeText");
  ASSERT_NE(used, std::string::npos);
  ASSERT_NE(best, std::string::npos);
  const std::string usedText = tree.substr(tree.find('"', used) + 1, 5);
  EXPECT_EQ(tree.substr(tree.find('"', best) + 1, 5), usedText);
  const int stored = std::stoi(usedText.substr(0, 2)) * 60 + std::stoi(usedText.substr(3, 2));
  Run("expect-pref-int numberRiddle33BestTime " + std::to_string(stored) + "\n");
  // Further presses change nothing once it is solved.
  const auto solved = riddle_test::ParseDump(Run("dump-board\n"));
  ASSERT_TRUE(solved);
  Run("tap 3_3/8\nwait 0.3\n");
  EXPECT_EQ(riddle_test::ParseDump(Run("dump-board\n"))->cells, solved->cells);
  // The back key on the result panel is its Menu: back to the hub menu with the board closed.
  Run("key back\nwait 0.5\nexpect-active numberRiddleMapUI false\nexpect-active numberRiddlePassLevelUI false\n"
      "expect-active quitUI false\nexpect-active numberRiddleBtn true\n");
}

}  // namespace
