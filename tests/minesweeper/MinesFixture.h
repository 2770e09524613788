#pragma once
// The Minesweeper screen on the headless engine: fresh stores, recorded sounds and haptics, a
// seeded random source, a services object whose test adapter counts interstitials and can
// hold a rewarded video, and helpers that tap through the real input path.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../ScreenFixture.h"
#include "app/AppHost.h"
#include "core/GameData.h"
#include "core/MyGame.h"
#include "core/SoundManager.h"
#include "backends/headless/Doubles.h"
#include "engine/Localization.h"
#include "engine/Random.h"
#include "games/minesweeper/BtnMapControl.h"
#include "games/minesweeper/MineBlockBtn.h"
#include "games/minesweeper/MineRules.h"
#include "games/minesweeper/MineSave.h"
#include "games/minesweeper/MinesLevelScene.h"
#include "games/minesweeper/UIcontrol.h"
#include "services/KV_AdServices.h"
#include "services/KV_SocialServices.h"

namespace mines_test {

using mines::Cell;
using mines::MineState;
using screen_test::CountingAdapter;

class MinesFixture : public screen_test::ScreenFixture<CountingAdapter> {
 protected:
  void SetUp() override {
    ServicesFixture::SetUp();
    app::RegisterAllScenes();  // "Home", where back and menu go
    RegisterMinesLevelScene();
    engine::Random::InitState(20261223);
    Boot(*world);
  }
  void TearDown() override {
    world.reset();
    ServicesFixture::TearDown();
  }

  // A fresh process on the same stores: the screen is gone with its world, the keys stay.
  void Relaunch() {
    world.reset();
    GameData::ResetToDefaults();
    world = std::make_unique<engine::World>();
    audio.Clear();
    Boot(*world);
  }

  void Open(int mode) {
    // Kept seen also after a test empties the store: the first-visit how-to-play would cover the board.
    if (!engine::PlayerPrefs::HasKey(Keys::HowToPlaySeen)) engine::PlayerPrefs::SetInt(Keys::HowToPlaySeen, 31);
    GameData::minesweeperGameMode = mode;
    world->LoadScene("MinesLevel");
    world->Step(kDt);  // built and created
    world->Step(kDt);  // started
    world->Step(kDt);  // a restore has waited its frame
  }

  UIcontrol* ui() const {
    engine::Node* n = world->FindPath("MinesCanvas");
    return n ? n->GetComponent<UIcontrol>() : nullptr;
  }
  BtnMapControl* board() const { return ui() ? ui()->gameControlScript : nullptr; }
  // The cell on screen, and its facts in the board's value.
  MineBlockBtn* cell(int r, int c) const {
    engine::Node* n = world->FindPath("MineBlockBtn_" + std::to_string(r) + "_" + std::to_string(c));
    return n ? n->GetComponent<MineBlockBtn>() : nullptr;
  }
  const mines::CellData& at(int r, int c) const { return board()->btnMap(r, c); }
  MineState state(int r, int c) const { return at(r, c).mineState; }

  void TapCell(int r, int c) { TapNode(cell(r, c)->node()); }

  void RunFloods() {
    for (int i = 0; i < 2000 && board()->floodsRunning() > 0; ++i) world->Step(kDt);
  }
  // The first touch and its flood.
  void FirstTouch(int r, int c) {
    TapCell(r, c);
    RunFloods();
  }

  std::vector<Cell> Mines() const {
    std::vector<Cell> out;
    for (int k = 0; k < board()->btnMap.MineCount(); ++k) out.push_back(board()->btnMap.MineAt(k));
    return out;
  }
  // Flag-mode tap without going through the mode button.
  void FlagTap(int r, int c) {
    const bool was = board()->openMode;
    board()->openMode = false;
    cell(r, c)->OnClick();
    board()->openMode = was;
  }
  template <class F>
  std::optional<Cell> FindCell(F&& pred) const {
    const auto s = board()->shape();
    for (int r = 1; r <= s.rowSize; ++r)
      for (int c = 1; c <= s.columnSize; ++c)
        if (pred(r, c)) return Cell{r, c};
    return std::nullopt;
  }
  int CountState(MineState s) const {
    int n = 0;
    const auto sh = board()->shape();
    for (int r = 1; r <= sh.rowSize; ++r)
      for (int c = 1; c <= sh.columnSize; ++c) n += state(r, c) == s;
    return n;
  }
};

}  // namespace mines_test
