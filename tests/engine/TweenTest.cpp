#include <gtest/gtest.h>

#include "engine/Presentation.h"
#include "engine/World.h"

using namespace engine;

namespace {
constexpr float kDt = 1.f / 60;
void RunFor(World& w, float seconds) {
  // Adding 0.5 rounds to the nearest frame, so 0.25 s is 15 steps, and a product just under a
  // whole number does not lose one.
  int frames = static_cast<int>(seconds * 60 + 0.5f);
  for (int i = 0; i < frames; ++i) w.Step(kDt);
}

TEST(TweenTest, EasesHitTheirEnds) {
  for (Ease e : {Ease::Default, Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InBack, Ease::OutBack}) {
    EXPECT_NEAR(Evaluate(e, 0), 0, 1e-6);
    EXPECT_NEAR(Evaluate(e, 1), 1, 1e-6);
  }
  EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0);    // pulls back first
  EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1);   // overshoots
  EXPECT_FLOAT_EQ(Evaluate(Ease::Linear, 0.3f), 0.3f);
  EXPECT_FLOAT_EQ(Evaluate(Ease::Default, 0.5f), Evaluate(Ease::OutQuad, 0.5f));
}

TEST(TweenTest, MoveWithDelayTakesItsStartWhenItStartsAndCompletesOnce) {
  World w;
  Node* n = w.CreateNode("n");
  int completed = 0;
  Tweens::LocalMove(n, {100, 0, 0}, 0.5f)->SetDelay(0.25f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
  w.Step(kDt);  // created this frame
  n->localPosition = {50, 0, 0};  // moved before the delay ends: the tween starts from here
  RunFor(w, 0.25f);
  RunFor(w, 0.25f);
  // The delay has passed and half of the 0.5 s move is done, so linear motion from 50 to 100 reads
  // about 75; a start taken at creation, from 0, would read about 50. One frame moves 50 / 30 =
  // 1.67, which the tolerance of 2 covers.
  EXPECT_NEAR(n->localPosition.x, 75, 2);
  RunFor(w, 0.3f);
  EXPECT_FLOAT_EQ(n->localPosition.x, 100);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(Tweens::Count(n), 0);
}

TEST(TweenTest, RealtimeTweensRunWhileTheGameIsHeldAndGameOnesDoNot) {
  World w;
  Node* a = w.CreateNode("a");
  Node* b = w.CreateNode("b");
  // SetUpdate(true) puts this tween on real time, so it reaches 2 at time scale 0 while b's does
  // not move.
  Tweens::Scale(a, 2.f, 0.2f)->SetUpdate(true);
  Tweens::Scale(b, 2.f, 0.2f);
  w.SetTimeScale(0);
  RunFor(w, 0.5f);
  EXPECT_FLOAT_EQ(a->localScale.x, 2);
  EXPECT_FLOAT_EQ(b->localScale.x, 1);
}

TEST(TweenTest, YoyoLoopsEndWhereTheyShouldAndPunchReturnsHome) {
  World w;
  Node* n = w.CreateNode("n");
  // Every second Yoyo pass runs backwards: two passes go 0, 10, 0 and end at home, while the three
  // below end at 10.
  Tweens::LocalMove(n, {10, 0, 0}, 0.1f)->SetLoops(2, LoopType::Yoyo);
  RunFor(w, 0.5f);
  EXPECT_FLOAT_EQ(n->localPosition.x, 0);
  Tweens::LocalMove(n, {10, 0, 0}, 0.1f)->SetLoops(3, LoopType::Yoyo);
  RunFor(w, 0.5f);
  EXPECT_FLOAT_EQ(n->localPosition.x, 10);

  Node* p = w.CreateNode("p");
  float minScale = 1;
  auto t = Tweens::PunchScale(p, {-0.1f, -0.1f, -0.1f}, 0.1f, 10, 0);
  // The scale ends where it began, so the final value alone would also pass if nothing had moved.
  // Recording the minimum proves the dip.
  t->OnUpdate([&] { minScale = std::min(minScale, p->localScale.x); });
  RunFor(w, 0.3f);
  EXPECT_FLOAT_EQ(p->localScale.x, 1);
  EXPECT_LT(minScale, 0.99f);
}

TEST(TweenTest, TweensDieWithTheirNodeWithoutCompleting) {
  World w;
  Node* n = w.CreateNode("n");
  bool completed = false;
  Tweens::Fade(n->AddComponent<Image>(), 0, 1)->OnComplete([&] { completed = true; });
  RunFor(w, 0.1f);
  n->Destroy();
  // Runs well past the tween's 1 s length, so a completion that was merely late would still be
  // caught.
  RunFor(w, 1.5f);
  EXPECT_FALSE(completed);
  EXPECT_EQ(w.tweens().live(), 0u);
}

TEST(TweenTest, KillWithCompleteJumpsToTheEnd) {
  World w;
  Node* n = w.CreateNode("n");
  auto* img = n->AddComponent<Image>();
  bool completed = false;
  Tweens::Fade(img, 0.25f, 1)->OnComplete([&] { completed = true; });
  w.Step(kDt);
  // The tween was made for the Image, yet killing by its node finds it. With true, the end value
  // and OnComplete are applied before Kill returns.
  Tweens::Kill(n, true);
  EXPECT_FLOAT_EQ(img->color.a, 0.25f);
  EXPECT_TRUE(completed);
}

}  // namespace

namespace {
TEST(TweenTest, ReducedMotionEndsDecorativeTweensAtOnceAndLeavesTheRest) {
  World w;
  w.tweens().reducedMotion = true;
  Node* pop = w.CreateNode("pop");
  Node* flight = w.CreateNode("flight");
  Node* pulse = w.CreateNode("pulse");
  Node* slide = w.CreateNode("slide");
  int popDone = 0, flightDone = 0;
  Tweens::PunchScale(pop, {0.3f, 0.3f, 0}, 0.4f)->OnComplete([&] { ++popDone; });
  Tweens::LocalMove(flight, {200, 0, 0}, 0.6f)->SetDelay(0.3f).SetDecorative().OnComplete([&] { ++flightDone; });
  Tweens::Scale(pulse, 1.5f, 0.5f)->SetLoops(-1, LoopType::Yoyo).SetDecorative();
  Tweens::LocalMove(slide, {100, 0, 0}, 0.5f)->SetEase(Ease::Linear);
  w.Step(kDt);  // created this frame
  w.Step(kDt);
  EXPECT_EQ(popDone, 1);
  EXPECT_FLOAT_EQ(pop->localScale.x, 1) << "a punch ends where it began";
  EXPECT_EQ(flightDone, 1) << "its delay is cut too";
  EXPECT_FLOAT_EQ(flight->localPosition.x, 200);
  EXPECT_FLOAT_EQ(pulse->localScale.x, 1) << "an endless one stops at its start";
  EXPECT_EQ(Tweens::Count(pulse), 0);
  EXPECT_NEAR(slide->localPosition.x, 100.f / 30, 0.01) << "motion the rules time runs as ever";
  RunFor(w, 0.5f);
  EXPECT_FLOAT_EQ(slide->localPosition.x, 100);

  w.tweens().reducedMotion = false;
  Tweens::PunchScale(pop, {0.3f, 0.3f, 0}, 0.4f);
  RunFor(w, 0.1f);
  EXPECT_NE(pop->localScale.x, 1) << "with motion on, the pop plays";
}
}  // namespace
