/*
 * Exercises the engine's services one at a time: events, named messages, localization tables,
 * seeded random numbers, and the World's canvas and wall clock. Messages and Random are used
 * through static calls and share state across tests, so one test resets the handlers before and
 * after itself and the other seeds before drawing. Events, tables and Worlds are locals and start
 * afresh.
 */
#include <gtest/gtest.h>

#include "engine/Event.h"
#include "engine/Localization.h"
#include "engine/Messages.h"
#include "engine/Random.h"
#include "engine/World.h"

using namespace engine;

namespace {

TEST(EventTest, HandlersMayUnsubscribeThemselvesAndOthersWhileRaised) {
  Event<int> e;
  std::vector<std::string> calls;
  int second = 0;
  // Both ids are captured by reference because they are assigned only when Subscribe returns; the
  // handler reads them later, during Invoke.
  int first = e.Subscribe([&](int v) {
    calls.push_back("first " + std::to_string(v));
    e.Unsubscribe(first);
    e.Unsubscribe(second);
  });
  second = e.Subscribe([&](int) { calls.push_back("second"); });
  e.Subscribe([&](int) { calls.push_back("third"); });
  // While 1 is raised, the first handler removes itself and the second, so the second is skipped
  // although it was subscribed when the raise began. Raising 2 reaches only the third.
  e.Invoke(1);
  e.Invoke(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "third", "third"}));
  EXPECT_EQ(e.Count(), 1u);
}

TEST(MessagesTest, BroadcastReachesEveryHandlerOfTheName) {
  Messages::Reset();
  int a = 0, b = 0;
  int ta = Messages::Register("MsgInitSDK", [&] { ++a; });
  Messages::Register("MsgInitSDK", [&] { ++b; });
  Messages::Register("Other", [&] { a += 100; });
  // Send returns how many handlers it called. Had it also reached "Other", a would have gained
  // 100.
  EXPECT_EQ(Messages::Send("MsgInitSDK"), 2);
  Messages::Unregister(ta);
  EXPECT_EQ(Messages::Send("MsgInitSDK"), 1);
  EXPECT_EQ(Messages::Send("Nobody"), 0);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  Messages::Reset();
}

TEST(LocalizationTest, CsvWithQuotesFallsBackToEnglishAndToTheKey) {
  LocalizationTable t;
  // The text combines a UTF-8 byte order mark, both CRLF and LF line ends, a comma and a line
  // break inside quoted cells, and doubled quotes that stand for one.
  ASSERT_TRUE(t.LoadCsv("\xEF\xBB\xBFKey,English,Portuguese,Arabic\r\n"
                        "Game.Win,You win!,\"Você venceu, parabéns\",\n"
                        "Game.Quote,\"Say \"\"hi\"\"\",,\"سطر\nثان\"\n"));
  EXPECT_EQ(t.currentLanguage(), "English");
  int changes = 0;
  t.onLanguageChanged.Subscribe([&] { ++changes; });
  EXPECT_TRUE(t.SetLanguage("Portuguese"));
  EXPECT_EQ(t.Get("Game.Win"), "Você venceu, parabéns");
  EXPECT_EQ(t.Get("Game.Quote"), "Say \"hi\"");  // empty cell: English
  EXPECT_EQ(t.Get("Game.Quote", "Arabic"), "سطر\nثان");
  EXPECT_EQ(t.Get("Missing.Key"), "Missing.Key");
  // A language without a column is refused: the current one stays and no event fires, so changes
  // remains 1.
  EXPECT_FALSE(t.SetLanguage("Klingon"));
  EXPECT_EQ(t.currentLanguage(), "Portuguese");
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(t.LoadCsv(""));
  EXPECT_TRUE(t.HasKey("Game.Win"));  // a failed load keeps the old table
}

TEST(RandomTest, TheSeedReproducesEveryDrawAndRangesHold) {
  Random::InitState(42);
  std::vector<int> a;
  for (int i = 0; i < 50; ++i) a.push_back(Random::Range(0, 480));
  Random::InitState(42);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(Random::Range(0, 480), a[static_cast<size_t>(i)]);
  for (int i = 0; i < 1000; ++i) {
    int v = Random::Range(-3, 4);
    // Integer ranges leave out the upper bound, so draws run from -3 to 3; the float check below
    // accepts both ends.
    EXPECT_GE(v, -3);
    EXPECT_LT(v, 4);
    float f = Random::Range(0.5f, 1.5f);
    EXPECT_GE(f, 0.5f);
    EXPECT_LE(f, 1.5f);
  }
  // Equal bounds leave no integer to choose from, and the lower bound comes back.
  EXPECT_EQ(Random::Range(5, 5), 5);
}

TEST(WorldTest, CanvasFollowsTheScreenShape) {
  World w;
  w.SetScreenSize(540, 960);
  // 540 x 960 is half of 1080 x 1920 on both axes, so only the scale changes and the canvas keeps
  // its size.
  EXPECT_FLOAT_EQ(w.canvasScale(), 0.5f);
  EXPECT_EQ(w.canvasSize(), (Vec2{1080, 1920}));
  w.SetScreenSize(1920, 1080);
  EXPECT_TRUE(w.landscape());
  EXPECT_EQ(w.canvasSize(), (Vec2{1920, 1080}));
  w.SetScreenSize(1080, 2400);  // a tall phone: the canvas grows in height
  EXPECT_EQ(w.canvasSize(), (Vec2{1080, 2400}));
}

TEST(WorldTest, WallClockAdvancesWithRealTime) {
  World w;
  w.SetClockStart(*DateTime::Parse("2026-01-01T10:00:00"));
  // 125 frames are about 2.08 s, shown as whole seconds. The five frames beyond 120 keep rounding
  // error from leaving the clock at 10:00:01.
  for (int i = 0; i < 125; ++i) w.Step(1.f / 60);
  EXPECT_EQ(w.Now().ToString(), "2026-01-01T10:00:02");
}

}  // namespace
