/*
 * Starts coroutines on a component, steps the World by hand and checks the exact frame in which
 * each wait ends. StartCoroutine runs a routine up to its first wait at once, and later steps
 * resume it. The routines write through references to the test's locals, so those must stay alive
 * for as long as a routine may resume.
 */
#include <gtest/gtest.h>

#include "engine/World.h"

using namespace engine;

namespace {

struct Host : Component {};
constexpr float kDt = 1.f / 60;

Routine Steps(std::vector<std::string>& log) {
  log.push_back("start");
  co_await Wait(0.5);
  log.push_back("after 0.5 game");
  co_await WaitRealtime(0.5);
  log.push_back("after 0.5 real");
  co_await NextFrame();
  log.push_back("next frame");
}

TEST(RoutineTest, FirstStretchRunsAtOnceAndGameWaitsHoldAtTimeScaleZero) {
  World w;
  auto* h = w.CreateNode("h")->AddComponent<Host>();
  std::vector<std::string> log;
  h->StartCoroutine(Steps(log));
  EXPECT_EQ(log, std::vector<std::string>{"start"});
  w.SetTimeScale(0);
  for (int i = 0; i < 60; ++i) w.Step(kDt);
  EXPECT_EQ(log.size(), 1u);  // game time held
  w.SetTimeScale(1);
  // 0.5 s is 30 frames, so 29 leave the routine waiting and the next one ends the wait. The 60
  // frames at time scale 0 counted for nothing.
  for (int i = 0; i < 29; ++i) w.Step(kDt);
  EXPECT_EQ(log.size(), 1u);
  w.Step(kDt);
  EXPECT_EQ(log.back(), "after 0.5 game");
  w.SetTimeScale(0);  // real-time waits go on
  for (int i = 0; i < 30; ++i) w.Step(kDt);
  EXPECT_EQ(log.back(), "after 0.5 real");
  // NextFrame costs one more step after the real-time wait ends. The routine then finishes, which
  // brings live() to 0.
  w.Step(kDt);
  EXPECT_EQ(log.back(), "next frame");
  EXPECT_EQ(w.routines().live(), 0u);
}

Routine Child(int& value) {
  co_await Wait(0.1);
  value += 10;
}
Routine Instant(int& value) {
  value += 1;
  co_return;
}
// Instant makes value 1 without suspending, Child adds 10 after its wait, and doubling gives 22.
Routine Parent(int& value, bool& done) {
  co_await Instant(value);
  co_await Child(value);
  value *= 2;
  done = true;
}

TEST(RoutineTest, ChildRoutinesResumeTheirParentInTheSameFrame) {
  World w;
  auto* h = w.CreateNode("h")->AddComponent<Host>();
  int value = 0;
  bool done = false;
  h->StartCoroutine(Parent(value, done));
  EXPECT_EQ(value, 1);
  // 0.1 s is six frames and the loop allows no seventh, so Parent must finish in the same step
  // that ends Child's wait.
  for (int i = 0; i < 6 && !done; ++i) w.Step(kDt);
  EXPECT_TRUE(done);
  EXPECT_EQ(value, 22);
}

Routine Forever(int& ticks) {
  for (;;) {
    // Even a zero wait suspends until the next step, so this endless loop ticks once per step
    // instead of hanging.
    co_await Wait(0);
    ++ticks;
  }
}

TEST(RoutineTest, RoutinesEndWithTheirHostAndWhenItGoesInactive) {
  World w;
  Node* n = w.CreateNode("h");
  auto* h = n->AddComponent<Host>();
  int ticks = 0;
  h->StartCoroutine(Forever(ticks));
  w.Step(kDt);
  w.Step(kDt);
  EXPECT_EQ(ticks, 2);
  n->SetActive(false);
  w.Step(kDt);
  EXPECT_EQ(ticks, 2);
  n->SetActive(true);
  // The first routine ended with the deactivation. Had it come back, the next step would add two
  // ticks instead of one.
  EXPECT_EQ(h->StartCoroutine(Forever(ticks)) != 0, true);
  w.Step(kDt);
  EXPECT_EQ(ticks, 3);
  n->Destroy();
  w.Step(kDt);
  w.Step(kDt);
  EXPECT_EQ(ticks, 4);  // the destroying frame still ran it once
  EXPECT_EQ(w.routines().live(), 0u);
}

TEST(RoutineTest, UntilAndStopById) {
  World w;
  auto* h = w.CreateNode("h")->AddComponent<Host>();
  bool flag = false, passed = false;
  // The coroutine reads its captures through the closure object, so the lambda is kept in a named
  // local that is still alive when the routine resumes.
  auto waiter = [&]() -> Routine {
    co_await Until([&] { return flag; });
    passed = true;
  };
  h->StartCoroutine(waiter());
  int ticks = 0;
  RoutineId id = h->StartCoroutine(Forever(ticks));
  w.Step(kDt);
  EXPECT_FALSE(passed);
  flag = true;
  // Only the routine with this id stops: its ticks stay at 1 while the waiter still passes in the
  // next step.
  h->StopCoroutine(id);
  w.Step(kDt);
  EXPECT_TRUE(passed);
  EXPECT_EQ(ticks, 1);
}

TEST(RoutineTest, StartingOnAnInactiveNodeRunsNothing) {
  World w;
  Node* n = w.CreateNode("h");
  auto* h = n->AddComponent<Host>();
  n->SetActive(false);
  int ticks = 0;
  // Id 0 reports that nothing was started, and activating the node later does not make up for it.
  EXPECT_EQ(h->StartCoroutine(Forever(ticks)), 0u);
  n->SetActive(true);
  w.Step(kDt);
  EXPECT_EQ(ticks, 0);
}

}  // namespace
