/*
 * Checks which sounds and haptic pulses reach the platform, using recorders in place of real
 * devices. For sound, the static Play calls go through SoundManager::Instance, which gives each
 * effect its own child node and removes it after the clip. For haptics, the kit calls always fire,
 * while the general game vibration obeys the player's switch. Both switches live in static
 * GameData fields, so the fixtures reset them before and after a test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../ui/KitTestSupport.h"
#include "core/GameData.h"
#include "core/GameVibration.h"
#include "core/MyShake.h"
#include "core/MyShakeUtility.h"
#include "core/SoundManager.h"
#include "backends/headless/Doubles.h"

namespace {

using engine::HapticKind;
using kit_test::CountNamed;
using kit_test::MakeClip;
using kit_test::RunFor;

// Holds one SoundManager with its full set of clips, each half a second long. The waiting times in
// the tests below are built on that length.
class SoundManagerTest : public ::testing::Test {
 protected:
  backends::headless::RecordingAudio audio;  // outlives the world, whose teardown stops its voices
  engine::World w;
  engine::Node* host = nullptr;
  SoundManager* sm = nullptr;

  void SetUp() override {
    GameData::ResetToDefaults();
    // The recorder needs the world's clock to know when plays start and whether they overlap.
    audio.SetClock(&w);
    w.platform.audio = &audio;
    host = w.CreateNode("SoundManager");
    sm = host->AddComponent<SoundManager>();
    for (auto name : SoundManager::ClipNames()) sm->SetClip(name, MakeClip(std::string(name), 0.5f));
    w.Step(kit_test::kDt);
  }
  void TearDown() override { GameData::ResetToDefaults(); }
};

TEST_F(SoundManagerTest, SoundOffPlaysNoEffectAndMakesNoObjectButMusicStillPlays) {
  GameData::soundVolume = 0;
  SoundManager::PlayBtnSound();
  SoundManager::PlayUnlockSound();
  // The delayed form is refused as well. The second that follows is longer than the 0.5 delay, so
  // a play that was merely postponed would show up.
  sm->Play2DSound(sm->successSound, 1, 0.5f);
  RunFor(w, 1);
  EXPECT_EQ(host->ChildCount(), 0);
  EXPECT_TRUE(audio.plays().empty());

  // Music runs on its own source and does not look at soundVolume, so it is the only play
  // recorded.
  sm->bgMusicAudioSource->clip = MakeClip("music", 30);
  sm->bgMusicAudioSource->Play();
  ASSERT_EQ(audio.plays().size(), 1u);
  EXPECT_TRUE(audio.plays()[0].loop);
  EXPECT_FLOAT_EQ(audio.plays()[0].volume, 0.3f);
}

TEST_F(SoundManagerTest, FiveMergesInOneFrameOverlapAndTheirObjectsGoAfterTheClip) {
  // No frame passes between the calls, so all five start at the same moment. Each has its own
  // node, which lets them sound together instead of cutting each other off.
  for (int i = 0; i < 5; ++i) SoundManager::PlayUnlockSound();
  EXPECT_EQ(CountNamed(*host, "2DSound"), 5);
  EXPECT_EQ(audio.CountOf("unlockSound"), 5);
  EXPECT_EQ(audio.MaxOverlap(), 5);
  for (const auto& p : audio.plays()) EXPECT_FLOAT_EQ(p.volume, 1);

  // At 0.4 seconds the half-second clips still play and their nodes must be there; at 0.55 they
  // are gone.
  RunFor(w, 0.4);
  EXPECT_EQ(CountNamed(*host, "2DSound"), 5);
  RunFor(w, 0.15);
  EXPECT_EQ(host->ChildCount(), 0);
}

TEST_F(SoundManagerTest, DelayedPlayStartsAfterTheDelayAndIsRemovedAClipLaterStill) {
  // The node is made at once and waits out the delay of 0.5. The play then starts, and the node
  // goes at 0.5 + 0.5 = 1.0 seconds: still present at 0.95, gone at 1.1.
  sm->Play2DSound(sm->coinInSound, 1, 0.5f);
  EXPECT_EQ(CountNamed(*host, "2DSound"), 1);
  RunFor(w, 0.45);
  EXPECT_TRUE(audio.plays().empty());
  RunFor(w, 0.1);
  EXPECT_EQ(audio.CountOf("coinInSound"), 1);
  RunFor(w, 0.4);
  EXPECT_EQ(CountNamed(*host, "2DSound"), 1);
  RunFor(w, 0.15);
  EXPECT_EQ(host->ChildCount(), 0);
}

TEST_F(SoundManagerTest, EachEffectPlaysItsOwnClip) {
  struct Case {
    void (*play)();
    const char* clip;
  };
  const Case cases[] = {
      {&SoundManager::PlayBtnSound, "buttonSound"},       {&SoundManager::PlayMineBtnSound, "mineBtnClip"},
      {&SoundManager::PlayWarningSound, "warningSound"},  {&SoundManager::PlayOpenSound, "openClip"},
      {&SoundManager::PlayOpenBombSound, "openBombClip"}, {&SoundManager::PlayTagSound, "tagClip"},
      {&SoundManager::PlayAskSound, "askClip"},           {&SoundManager::PlayTapNullSound, "tapNullClip"},
      {&SoundManager::PlayMineWinSound, "mineWinClip"},   {&SoundManager::PlayMineLossSound, "mineLossClip"},
      {&SoundManager::PlayWoodTapSound, "woodTapSound"},  {&SoundManager::PlayWoodDropSound, "woodDropSound"},
      {&SoundManager::PlayPlaneShowSound, "planeShowSound"}, {&SoundManager::PlayCoinOutSound, "coinOutSound"},
      {&SoundManager::PlayCoinInSound, "coinInSound"},    {&SoundManager::PlayGetCoinSound, "getCoinSound"},
      {&SoundManager::PlayScoreOutSound, "scoreOutSound"}, {&SoundManager::PlayScoreInSound, "scoreInSound"},
      {&SoundManager::PlaySuccessSound, "successSound"},  {&SoundManager::PlayWoodMoveSound, "woodMoveSound"},
      {&SoundManager::PlayPassLevelSound, "passLevelSound"}, {&SoundManager::PlayWoodClickSound, "woodClickSound"},
      {&SoundManager::PlayDelBlockSound, "delBlcokSound"}, {&SoundManager::PlayUnlockSound, "unlockSound"},
  };
  // Ties the table to the manager's list: a clip added to ClipNames without a row here fails the
  // test.
  ASSERT_EQ(std::size(cases), SoundManager::ClipNames().size());
  for (const auto& c : cases) {
    c.play();
    ASSERT_FALSE(audio.plays().empty());
    // The newest play must be the one just asked for, so two effects with swapped clips are
    // noticed.
    EXPECT_EQ(audio.plays().back().clip, c.clip);
  }
  EXPECT_EQ(audio.plays().size(), std::size(cases));
}

TEST_F(SoundManagerTest, FirstCopyIsKeptAndLaterCopiesDestroyThemselves) {
  EXPECT_EQ(SoundManager::Instance, sm);
  EXPECT_TRUE(host->persistent());
  EXPECT_TRUE(sm->bgMusicAudioSource->loop);
  EXPECT_FLOAT_EQ(sm->bgMusicAudioSource->volume, 0.3f);
  // A name the manager has no field for is refused and reported by the return value.
  EXPECT_FALSE(sm->SetClip("noSuchClip", MakeClip("x")));

  // Held as a NodeRef because the node is destroyed during the step: the reference then turns
  // false, where a plain pointer would dangle.
  engine::NodeRef copy = w.CreateNode("SoundManager")->ref();
  copy->AddComponent<SoundManager>();
  w.Step(kit_test::kDt);
  EXPECT_FALSE(copy);
  EXPECT_EQ(SoundManager::Instance, sm);
}

TEST(SoundManagerNoInstanceTest, EffectsWithoutAManagerDoNothing) {
  backends::headless::RecordingAudio audio;
  engine::World w;
  w.platform.audio = &audio;
  // Instance is static, so this holds only if managers from earlier tests cleared it when their
  // worlds went away. Otherwise the call below would not test the missing manager.
  ASSERT_EQ(SoundManager::Instance, nullptr);
  SoundManager::PlayBtnSound();
  EXPECT_TRUE(audio.plays().empty());
}

// The recorder is declared before the world and therefore outlives it.
class HapticKitTest : public ::testing::Test {
 protected:
  backends::headless::RecordingHaptics haptics;
  engine::World w;
  void SetUp() override {
    GameData::ResetToDefaults();
    w.platform.haptics = &haptics;
  }
  void TearDown() override { GameData::ResetToDefaults(); }
};

// Each kind can be sent in two ways, by a static utility function and by a component method. Both
// must send the same kind even with shakeValue at 0, so checking the switch is left to the caller.
TEST_F(HapticKitTest, KitCallsSendTheirKindWhateverTheSwitch) {
  using U = KV_Utility::MyShakeUtility;
  using S = TolvSDK::MyShake;
  struct Case {
    void (*utility)();
    void (S::*component)();
    HapticKind kind;
  };
  const Case cases[] = {
      {&U::TriggerDefault, &S::TriggerDefault, HapticKind::Default},
      {&U::TriggerVibrate, &S::TriggerVibrate, HapticKind::Vibrate},
      {&U::TriggerSelection, &S::TriggerSelection, HapticKind::Selection},
      {&U::TriggerSuccess, &S::TriggerSuccess, HapticKind::Success},
      {&U::TriggerWarning, &S::TriggerWarning, HapticKind::Warning},
      {&U::TriggerFailure, &S::TriggerFailure, HapticKind::Failure},
      {&U::TriggerLightImpact, &S::TriggerLightImpact, HapticKind::LightImpact},
      {&U::TriggerMediumImpact, &S::TriggerMediumImpact, HapticKind::MediumImpact},
      {&U::TriggerHeavyImpact, &S::TriggerHeavyImpact, HapticKind::HeavyImpact},
  };
  GameData::shakeValue = 0;
  auto* shake = w.CreateNode("MyShake")->AddComponent<S>();
  for (const auto& c : cases) {
    // Cleared for each row, so that exactly two pulses of the row's own kind are expected.
    haptics.fired.clear();
    c.utility();
    (shake->*c.component)();
    EXPECT_EQ(haptics.fired, (std::vector<HapticKind>{c.kind, c.kind})) << engine::HapticName(c.kind);
  }
}

// GameVibrate asks the switch first; MineOpenedVibrate does not, so a mine gives its Failure pulse
// even when vibration is off.
TEST_F(HapticKitTest, GameMomentsFollowTheSwitchButAMineAlwaysFails) {
  GameData::shakeValue = 0;
  GameVibrate();
  EXPECT_TRUE(haptics.fired.empty());
  MineOpenedVibrate();
  EXPECT_EQ(haptics.fired, std::vector<HapticKind>{HapticKind::Failure});

  haptics.fired.clear();
  GameData::shakeValue = 1;
  GameVibrate();
  MineOpenedVibrate();
  EXPECT_EQ(haptics.fired, (std::vector<HapticKind>{HapticKind::Vibrate, HapticKind::Failure}));

  w.platform.haptics = nullptr;
  GameVibrate();  // no haptics on this platform: nothing to reach, nothing breaks
  EXPECT_EQ(haptics.fired.size(), 2u);
}

}  // namespace
