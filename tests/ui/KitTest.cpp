/*
 * Exercises the shared UI helpers on a bare engine world: show, hide, fade and shake animations,
 * delayed actions, and one-shot sound players taken from a pool. Each timed test starts an effect,
 * advances the world with RunFor, and checks the state on both sides of the moment when something
 * should change. The sound tests plug in a recording audio backend that takes its time from the
 * world, so plays are counted instead of heard.
 */
#include <gtest/gtest.h>

#include "KitTestSupport.h"
#include "backends/headless/Doubles.h"
#include "engine/Presentation.h"
#include "ui/DelayToInvoke.h"
#include "ui/MyAniUtility.h"
#include "ui/MyPool.h"
#include "ui/MyPoolUtility.h"
#include "ui/MySound.h"
#include "ui/MySoundUtility.h"
#include "ui/MyUtility.h"

namespace {

using engine::Node;
using engine::Vec2;
using engine::Vec3;
using KV_Utility::MyAniUtility;
using kit_test::MakeClip;
using kit_test::RunFor;

// ------------------------------------------------------------------ animations

class MyAniUtilityTest : public ::testing::Test {
 protected:
  engine::World w;
  Node* obj = nullptr;
  void SetUp() override {
    obj = w.CreateNode("panel");
    // Dialog animations must move while the game is held.
    w.SetTimeScale(0);
  }
};

TEST_F(MyAniUtilityTest, HideAtScaleTwoRestoresTheScaleSoShowGrowsFromPointSixToTwo) {
  // A scale other than 1 shows that the helpers restore the object's own scale, not a fixed one.
  obj->localScale = {2, 2, 2};
  int hidden = 0;
  MyAniUtility::HideObj(obj, [&] { ++hidden; });
  RunFor(w, 0.2);
  EXPECT_FALSE(obj->activeSelf());
  // The scale is back in place while the object is hidden, because the next show grows to whatever
  // scale it finds; a shrunken leftover would become the new full size.
  EXPECT_EQ(obj->localScale, (Vec3{2, 2, 2}));
  EXPECT_EQ(hidden, 1);

  int shown = 0;
  MyAniUtility::ShowObj(obj, [&] { ++shown; });
  EXPECT_TRUE(obj->activeSelf());
  // Growth starts at 0.6 itself, not at 60 percent of the target, which would be 1.2 here.
  EXPECT_FLOAT_EQ(obj->localScale.x, 0.6f);
  // After 0.1 s the growth is under way and the callback must still wait; after 0.25 s in all it
  // is complete.
  RunFor(w, 0.1);
  EXPECT_GT(obj->localScale.x, 0.6f);
  EXPECT_EQ(shown, 0);
  RunFor(w, 0.15);
  EXPECT_FLOAT_EQ(obj->localScale.x, 2);
  EXPECT_EQ(shown, 1);
}

TEST_F(MyAniUtilityTest, DelayedShowBecomesVisibleOnlyWhenTheGrowthStarts) {
  obj->SetActive(false);
  MyAniUtility::ShowObj(obj, 0.5f);
  // 0.45 s is just short of the 0.5 s delay and the next step ends just past it, at 0.55 s.
  RunFor(w, 0.45);
  EXPECT_FALSE(obj->activeSelf());
  RunFor(w, 0.1);
  EXPECT_TRUE(obj->activeSelf());
  RunFor(w, 0.25);
  EXPECT_FLOAT_EQ(obj->localScale.x, 1);
}

TEST_F(MyAniUtilityTest, FadeHideImageHidesThePictureAndPutsItsAlphaBack) {
  auto* image = obj->AddComponent<engine::Image>();
  image->SetAlpha(0.8f);
  MyAniUtility::FadeHideImage(image, 0.1f);
  // At 0.2 s the fade is only partly done, so the node is still active; at 0.35 s it is hidden and
  // the alpha is 0.8 again, ready for a later show.
  RunFor(w, 0.2);
  EXPECT_TRUE(obj->activeSelf());
  EXPECT_LT(image->alpha(), 0.8f);
  RunFor(w, 0.15);
  EXPECT_FALSE(obj->activeSelf());
  EXPECT_FLOAT_EQ(image->alpha(), 0.8f);
}

TEST_F(MyAniUtilityTest, FadeShowImageShowsAndFadesFromZeroToItsAlpha) {
  auto* image = obj->AddComponent<engine::Image>();
  // The alpha held at the time of the call is the target of the fade, so it is set before
  // FadeShowImage drops it to 0.
  image->SetAlpha(0.6f);
  obj->SetActive(false);
  MyAniUtility::FadeShowImage(image);
  EXPECT_TRUE(obj->activeSelf());
  EXPECT_FLOAT_EQ(image->alpha(), 0);
  RunFor(w, 0.25);
  EXPECT_FLOAT_EQ(image->alpha(), 0.6f);
}

TEST_F(MyAniUtilityTest, ShowUiAddsAGroupThatTakesTouchesAndFadesIn) {
  obj->SetActive(false);
  MyAniUtility::ShowUi(obj, 0.2f);
  // The group exists at alpha 0 as soon as ShowUi returns, while the panel stays inactive until
  // the 0.2 s delay has passed. It therefore cannot flash at full strength when it appears.
  auto* group = obj->GetComponent<engine::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_TRUE(group->interactable);
  EXPECT_TRUE(group->blocksRaycasts);
  EXPECT_FLOAT_EQ(group->alpha, 0);
  RunFor(w, 0.15);
  EXPECT_FALSE(obj->activeSelf());
  RunFor(w, 0.35);
  EXPECT_TRUE(obj->activeSelf());
  EXPECT_FLOAT_EQ(group->alpha, 1);
  EXPECT_FLOAT_EQ(obj->localScale.x, 1);
}

TEST_F(MyAniUtilityTest, ShakesReturnToWhereTheyStarted) {
  // Starting away from the origin tells a return to the old position from a reset to zero. Both
  // shakes run at once, so neither may spoil what the other restores.
  obj->localPosition = {5, 6, 0};
  MyAniUtility::ShakeObjSmall(obj);
  MyAniUtility::ShakeObjPos(obj);
  RunFor(w, 0.05);
  // Without a look in the middle, a shake that never moved the object would pass too.
  EXPECT_NE(obj->localPosition, (Vec3{5, 6, 0}));
  RunFor(w, 0.1);
  EXPECT_EQ(obj->localScale, (Vec3{1, 1, 1}));
  EXPECT_EQ(obj->localPosition, (Vec3{5, 6, 0}));
}

// ------------------------------------------------------------------ delayed actions

struct Host : engine::Component {};

TEST(DelayedActionTest, DelayedActionsRunAfterTheirDelayAndNeverOnceTheHostIsGone) {
  engine::World w;
  auto* host = w.CreateNode("screen")->AddComponent<Host>();
  auto* doomed = w.CreateNode("doomed")->AddComponent<Host>();
  int utility = 0, invoke = 0, lost = 0;
  KV_Utility::MyUtility::DelayToDo(host, [&] { ++utility; }, 0.5f);
  KV_Utility::MyUtility::DelayToDo(host, nullptr, 0.5f);  // no action: nothing to run
  // DelayToInvokeDo only makes the routine, which the host has to start; DelayToDo is handed the
  // host and needs no such step.
  host->StartCoroutine(DelayToInvoke::DelayToInvokeDo([&] { ++invoke; }, 0.3f));
  KV_Utility::MyUtility::DelayToDo(doomed, [&] { ++lost; }, 0.5f);
  // The host goes before its 0.5 s are over, so its action must be dropped and lost stays 0.
  doomed->node()->Destroy();
  // The checks fall at 0.25, 0.35 and 0.55 s: before both delays, between 0.3 and 0.5, and after
  // both.
  RunFor(w, 0.25);
  EXPECT_EQ(invoke, 0);
  RunFor(w, 0.1);
  EXPECT_EQ(invoke, 1);
  EXPECT_EQ(utility, 0);
  RunFor(w, 0.2);
  EXPECT_EQ(utility, 1);
  EXPECT_EQ(lost, 0);
}

TEST(DelayedActionTest, SetActiveAndSetDeActiveSkipMissingObjects) {
  engine::World w;
  Node* a = w.CreateNode("a");
  Node* b = w.CreateNode("b");
  // The null stands between the two nodes, so b shows that the call carries on past it.
  KV_Utility::MyUtility::SetDeActive(a, nullptr, b);
  EXPECT_FALSE(a->activeSelf() || b->activeSelf());
  KV_Utility::MyUtility::SetActive(nullptr, b, a);
  EXPECT_TRUE(a->activeSelf() && b->activeSelf());
}

// ------------------------------------------------------------------ one-shot players

class MySoundUtilityTest : public ::testing::Test {
 protected:
  backends::headless::RecordingAudio audio;  // outlives the world, whose teardown stops its voices
  engine::World w;
  Node* poolNode = nullptr;
  Node* soundNode = nullptr;
  KV_Utility::MyPoolUtility* pool = nullptr;
  engine::AudioClipRef clip = MakeClip("click", 0.5f);

  void SetUp() override {
    audio.SetClock(&w);
    w.platform.audio = &audio;
    poolNode = w.CreateNode("MyPoolUtility");
    // The pool sits away from the origin so that a test can tell a player placed at the pool from
    // one left at zero.
    poolNode->localPosition = {100, 50, 0};
    pool = poolNode->AddComponent<KV_Utility::MyPoolUtility>();
    soundNode = w.CreateNode("MySoundUtility");
    soundNode->AddComponent<KV_Utility::MySoundUtility>();
    // One step gives the new components a frame before the first sound is asked for.
    w.Step(kit_test::kDt);
  }
  void TearDown() override {
    // These settings are static and outlive the fixture, so a changed value would leak into the
    // next test.
    KV_Utility::MySoundUtility::SoundOff = false;
    KV_Utility::MySoundUtility::SoundVolume = 1;
  }
  int Players() const {
    // Players are counted under both nodes, so the total shows whether a new one was made,
    // wherever they are at the time.
    return kit_test::CountNamed(*soundNode, "AudioSource") + kit_test::CountNamed(*poolNode, "AudioSource");
  }
};

TEST_F(MySoundUtilityTest, TwoPlaysUseTwoPlayersThatComeBackAndAreReused) {
  using KV_Utility::MySoundUtility;
  MySoundUtility::Play2DSound(clip);
  MySoundUtility::Play2DSound(clip, 0.5f);
  ASSERT_EQ(audio.plays().size(), 2u);
  EXPECT_FLOAT_EQ(audio.plays()[1].volume, 0.5f);
  EXPECT_EQ(kit_test::CountNamed(*soundNode, "AudioSource"), 2);
  Node* player = soundNode->GetChild(0);
  EXPECT_EQ(player->WorldPosition(), poolNode->WorldPosition());
  EXPECT_FLOAT_EQ(player->GetComponent<engine::AudioSource>()->spatialBlend, 0);

  // The clip lasts 0.5 s, so by 0.55 s both players have finished and gone back.
  RunFor(w, 0.55);
  EXPECT_EQ(pool->IdleCount("AudioSource"), 2u);
  MySoundUtility::Play2DSound(clip);
  EXPECT_EQ(audio.plays().size(), 3u);
  // The third play takes one of the two idle players, leaving 1 idle and the total still at 2.
  EXPECT_EQ(pool->IdleCount("AudioSource"), 1u);
  EXPECT_EQ(Players(), 2);
}

TEST_F(MySoundUtilityTest, PositionedAndDelayedPlays) {
  using KV_Utility::MySoundUtility;
  MySoundUtility::Play3DSound({300, 400, 0}, clip, 1, 0.5f);
  // The player is taken and placed at once although its sound is to start 0.5 s later.
  ASSERT_EQ(kit_test::CountNamed(*soundNode, "AudioSource"), 1);
  Node* player = soundNode->GetChild(0);
  auto* source = player->GetComponent<engine::AudioSource>();
  EXPECT_EQ(player->WorldPosition(), (Vec2{300, 400}));
  EXPECT_FLOAT_EQ(source->spatialBlend, 1);
  EXPECT_FLOAT_EQ(source->minDistance, 2);
  EXPECT_FLOAT_EQ(source->maxDistance, 10);
  RunFor(w, 0.45);
  EXPECT_TRUE(audio.plays().empty());
  RunFor(w, 0.1);
  EXPECT_EQ(audio.plays().size(), 1u);
  // The sound starts at 0.5 s and lasts 0.5 s, so it is over at 1.0 s; this step ends at 1.1 s.
  RunFor(w, 0.55);
  EXPECT_TRUE(pool->IsIdle(player));
}

TEST_F(MySoundUtilityTest, DroppedRequestsPlayNothing) {
  using KV_Utility::MySoundUtility;
  MySoundUtility::SoundOff = true;
  MySoundUtility::Play2DSound(clip);
  // Sound goes back on so that each of the next requests is dropped for its own reason: zero
  // volume, no clip, no button sound, and zero overall volume.
  MySoundUtility::SoundOff = false;
  MySoundUtility::Play2DSound(clip, 0);
  MySoundUtility::Play2DSound(nullptr);
  MySoundUtility::PlayBtnSound();  // no button sound assigned
  MySoundUtility::SoundVolume = 0;
  MySoundUtility::Play3DSound({1, 1, 0}, clip);
  EXPECT_TRUE(audio.plays().empty());
  // A dropped request must not even take a player, since one that never plays might never return
  // to the pool.
  EXPECT_EQ(Players(), 0);
}

TEST(MySoundTest, OlderPlayerUsesTheOlderPoolAndAWiderRange) {
  // Declared before the world, so it is destroyed after it and is still there when the world stops
  // its voices.
  backends::headless::RecordingAudio audio;
  engine::World w;
  audio.SetClock(&w);
  w.platform.audio = &audio;
  auto* pool = w.CreateNode("MyPool")->AddComponent<TolvSDK::MyPool>();
  auto* sound = w.CreateNode("MySound")->AddComponent<TolvSDK::MySound>();
  w.Step(kit_test::kDt);
  EXPECT_EQ(sound->audioSourcePrefab.name, "AudioSource");

  sound->buttonSound = MakeClip("button", 0.2f);
  TolvSDK::MySound::PlayBtnSound();
  TolvSDK::MySound::Play3DSound({10, 10, 0}, sound->buttonSound, 1, 0.3f);
  ASSERT_EQ(sound->node()->ChildCount(), 2);
  // The button sound took the first player, so child 1 belongs to the positioned sound.
  auto* positioned = sound->node()->GetChild(1)->GetComponent<engine::AudioSource>();
  EXPECT_FLOAT_EQ(positioned->minDistance, 5);
  EXPECT_FLOAT_EQ(positioned->maxDistance, 15);
  // Two players are out, but only the button has sounded; the other waits for its 0.3 s delay.
  EXPECT_EQ(audio.plays().size(), 1u);
  RunFor(w, 0.35);
  EXPECT_EQ(audio.plays().size(), 2u);
  // The delayed clip runs from 0.3 to 0.5 s, so at 0.6 s both players are idle.
  RunFor(w, 0.25);
  EXPECT_EQ(pool->IdleCount("AudioSource"), 2u);

  TolvSDK::MySound::isMute = true;
  TolvSDK::MySound::PlayBtnSound();
  // The mute flag is static, so it is cleared before the check, which could otherwise end with it
  // still set for later tests.
  TolvSDK::MySound::isMute = false;
  EXPECT_EQ(audio.plays().size(), 2u);
}

}  // namespace
