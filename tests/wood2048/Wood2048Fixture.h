#pragma once
// The Wood 2048 screen on the headless engine: fresh stores, recorded sounds and haptics, a
// seeded random source, a services object whose adapter can hold a rewarded video ready and
// counts interstitials, and swipes and taps through the real pointer path.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "../services/ServicesFixture.h"
#include "app/AppHost.h"
#include "core/GameData.h"
#include "core/MyGame.h"
#include "core/SoundManager.h"
#include "backends/headless/Doubles.h"
#include "engine/Localization.h"
#include "engine/Random.h"
#include "games/wood2048/Btn2048.h"
#include "games/wood2048/Game4_4.h"
#include "games/wood2048/Rules2048.h"
#include "games/wood2048/Wood2048.h"
#include "games/wood2048/Wood2048Scene.h"
#include "services/KV_AdServices.h"

namespace wood2048_test {

using w2048::Board;
using w2048::Dir;
using Rows = std::array<std::array<int, 4>, 4>;

inline Board FromRows(const Rows& rows) {
  Board b;
  for (int r = 1; r <= 4; ++r)
    for (int c = 1; c <= 4; ++c) b.at(r, c) = rows[static_cast<size_t>(r - 1)][static_cast<size_t>(c - 1)];
  return b;
}

class VideoAdapter : public engine::Component, public IAdAdapter {
 public:
  int interstitials = 0;
  int videoShows = 0;
  bool videoReady = false;
  void MsgShowHomBnrAd(bool) override {}
  void MsgHideHomBnrAd() override {}
  void MsgShowGamBnrAd(bool) override {}
  void MsgHideGamBnrAd() override {}
  void MsgShowIntAd() override { ++interstitials; }
  void MsgLoadRwdAd() override {}
  void MsgShowRwdAd() override { ++videoShows; }
  void MsgCheckAds() override {}
  void SetReady(bool ready) {
    videoReady = ready;
    KV_AdServices::instance->rwdAdLoaded = ready;
  }
};

class Wood2048Fixture : public ServicesFixture {
 protected:
  static constexpr float kDt = 1.f / 60;

  void SetUp() override {
    ServicesFixture::SetUp();
    app::RegisterAllScenes();
    engine::Random::InitState(20261224);
    Boot();
  }
  void TearDown() override {
    world.reset();
    ServicesFixture::TearDown();
  }

  void Boot() {
    world->platform.device = &device;
    world->platform.audio = &audio;
    world->platform.haptics = &haptics;
    audio.SetClock(world.get());
    auto* sm = world->CreateNode("SoundManager")->AddComponent<SoundManager>();
    for (auto name : SoundManager::ClipNames()) {
      auto clip = std::make_shared<engine::AudioClip>();
      clip->name = std::string(name);
      clip->samples.assign(2205, 0);
      sm->SetClip(name, clip);
    }
    MyGame::Create(*world);
    CreateServicesObject(*world, [this](engine::Node& n) { adapter = n.AddComponent<VideoAdapter>(); });
    world->Step(kDt);
  }

  void Open() {
    world->LoadScene("Wood2048");
    world->Step(kDt);  // built
    world->Step(kDt);  // started: the first tile is there
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Step(kDt);
  }

  Wood2048* ui() const {
    engine::Node* n = world->FindPath("Wood2048Canvas");
    return n ? n->GetComponent<Wood2048>() : nullptr;
  }
  Game4_4* board() const { return ui() ? ui()->game4_4Scripts : nullptr; }
  std::string Dump() const { return w2048::BoardText(board()->numMap); }
  void SetBoard(const Rows& rows) {
    board()->SetBoard(FromRows(rows));
    world->Step(kDt);  // the previous tiles are gone
  }

  // As a finger: press left of, right of, above or below the screen's centre, several move
  // frames, release on the other side.
  void Swipe(Dir d, float length = 400) {
    const engine::Vec2 c = world->screenSize() * 0.5f;
    const engine::Vec2 dir = d == Dir::Left ? engine::Vec2{-1, 0} : d == Dir::Right ? engine::Vec2{1, 0}
                             : d == Dir::Up ? engine::Vec2{0, 1} : engine::Vec2{0, -1};
    const engine::Vec2 from = c - dir * (length / 2), to = c + dir * (length / 2);
    world->QueuePointer({engine::RawPointer::Kind::Down, 0, from});
    world->Step(kDt);
    for (int i = 1; i <= 6; ++i) {
      world->QueuePointer({engine::RawPointer::Kind::Move, 0, from + (to - from) * (i / 6.f)});
      world->Step(kDt);
    }
    world->QueuePointer({engine::RawPointer::Kind::Up, 0, to});
    world->Step(kDt);
  }
  // Until the swipe's tiles have stopped and the next one has spawned.
  void Settle() {
    for (int i = 0; i < 120 && board()->moving(); ++i) world->Step(kDt);
  }
  void SwipeAndSettle(Dir d) {
    Swipe(d);
    Settle();
  }
  // Until every floating score text has reached the score.
  void LandScores() {
    for (int i = 0; i < 120 && ui()->scoresInFlight() > 0; ++i) world->Step(kDt);
  }

  void TapNode(engine::Node* n) {
    ASSERT_NE(n, nullptr);
    const engine::Vec2 c = (n->RectMin() + n->RectMax()) * 0.5f;
    const engine::Vec2 p = world->WorldToScreen(n->LocalToWorldPoint(c));
    world->QueuePointer({engine::RawPointer::Kind::Down, 0, p});
    world->Step(kDt);
    world->QueuePointer({engine::RawPointer::Kind::Up, 0, p});
    world->Step(kDt);
  }
  void Tap(const std::string& path) {
    engine::Node* n = world->FindPath(path);
    ASSERT_NE(n, nullptr) << path;
    TapNode(n);
  }
  bool Active(const std::string& path) const {
    engine::Node* n = world->FindPath(path, false);
    return n && n->activeInHierarchy();
  }
  std::string TextOf(const std::string& path) const {
    engine::Node* n = world->FindPath(path, false);
    auto* l = n ? n->GetComponent<engine::Label>() : nullptr;
    return l ? l->text : "<none>";
  }
  int Pref(std::string_view key, int def = -999) const { return engine::PlayerPrefs::GetInt(key, def); }
  static std::string L(std::string_view key) { return engine::Localization::Table("Localization").Get(key); }
  int Tiles() const { return w2048::kSlots - w2048::EmptyCount(board()->numMap); }

  backends::headless::RecordingAudio audio;
  backends::headless::RecordingHaptics haptics;
  VideoAdapter* adapter = nullptr;
};

}  // namespace wood2048_test
