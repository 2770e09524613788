#pragma once
// The Wood 2048 screen on the headless engine: fresh stores, recorded sounds and haptics, a
// seeded random source, a services object whose adapter can hold a rewarded video ready and
// counts interstitials, and swipes and taps through the real pointer path.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "../LooksSupport.h"
#include "../ScreenFixture.h"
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

// A video is ready only when a test says so (SetReady), never by loading.
class VideoAdapter : public screen_test::CountingAdapter {
 public:
  void MsgLoadRwdAd() override {}
  void SetReady(bool ready) {
    videoReady = ready;
    KV_AdServices::instance->rwdAdLoaded = ready;
  }
};

class Wood2048Fixture : public screen_test::ScreenFixture<VideoAdapter> {
 protected:
  void SetUp() override {
    ServicesFixture::SetUp();
    app::RegisterAllScenes();
    screen_test::UseEnglishTexts();  // the screen's words as an English player reads them
    engine::Random::InitState(20261224);
    Boot(*world);
  }
  void TearDown() override {
    world.reset();
    engine::Localization::Reset();
    ServicesFixture::TearDown();
  }

  void Open() {
    world->LoadScene("Wood2048");
    world->Step(kDt);  // built
    world->Step(kDt);  // started: the first tile is there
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

  // As the mouse (pointer 0, which the engine also lists as touch 0) or a finger (pointer 1
  // and up): press left of, right of, above or below the screen's centre, several move
  // frames, release on the other side.
  static constexpr int kMouse = 0, kFinger = 1;
  void Swipe(Dir d, float length = 400, int pointer = kMouse) {
    const engine::Vec2 c = world->screenSize() * 0.5f;
    const engine::Vec2 dir = d == Dir::Left ? engine::Vec2{-1, 0} : d == Dir::Right ? engine::Vec2{1, 0}
                             : d == Dir::Up ? engine::Vec2{0, 1} : engine::Vec2{0, -1};
    const engine::Vec2 from = c - dir * (length / 2), to = c + dir * (length / 2);
    world->QueuePointer({engine::RawPointer::Kind::Down, pointer, from});
    world->Step(kDt);
    for (int i = 1; i <= 6; ++i) {
      world->QueuePointer({engine::RawPointer::Kind::Move, pointer, from + (to - from) * (i / 6.f)});
      world->Step(kDt);
    }
    world->QueuePointer({engine::RawPointer::Kind::Up, pointer, to});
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

  std::string TextOf(const std::string& path) const {
    engine::Node* n = world->FindPath(path, false);
    auto* l = n ? n->GetComponent<engine::Label>() : nullptr;
    return l ? l->text : "<none>";
  }
  int Tiles() const { return w2048::kSlots - w2048::EmptyCount(board()->numMap); }
};

}  // namespace wood2048_test
