#pragma once
// The block puzzle screen on the headless engine: fresh stores, recorded sounds, a seeded
// random source, a services object whose test adapter counts interstitials and can hold a
// rewarded video, and helpers that play through the real pointer path.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "../ScreenFixture.h"
#include "PlacedCells.h"
#include "app/AppHost.h"
#include "app/driver/BlockPuzzleCommands.h"
#include "core/GameData.h"
#include "core/MyGame.h"
#include "core/SoundManager.h"
#include "engine/Assets.h"
#include "backends/headless/Doubles.h"
#include "engine/Localization.h"
#include "engine/Random.h"
#include "games/blockpuzzle/BlockPieces.h"
#include "games/blockpuzzle/BlockPuzzle.h"
#include "games/blockpuzzle/BlockPuzzleScene.h"
#include "games/blockpuzzle/Game9_9.h"
#include "services/KV_AdServices.h"
#include "../support/RepoAssets.h"

namespace block_test {

using screen_test::CountingAdapter;

class BlockFixture : public screen_test::ScreenFixture<CountingAdapter> {
 protected:
  void SetUp() override {
    ServicesFixture::SetUp();
    test_support::ReadAssetsFromRepo();
    if (auto csv = engine::Assets::ReadText("Localization.csv")) {
      auto& table = engine::Localization::Table("Localization");
      table.LoadCsv(*csv);
      table.SetLanguage("English");
    }
    app::RegisterAllScenes();
    engine::Random::InitState(20261224);
    Boot(*world);
  }
  void TearDown() override {
    world.reset();
    engine::Localization::Reset();
    engine::Assets::SetTextReader(nullptr);
    ServicesFixture::TearDown();
  }

  // The screen, its tray filled, the mode panel up. `shapes`, when given, replace the table.
  void Open(const std::vector<std::string>& shapes = {}) {
    world->LoadScene("BlockPuzzle");
    world->Step(kDt);  // built
    if (!shapes.empty()) {
      board()->blockBtnPerfabs.clear();
      for (const std::string& s : shapes) {
        auto t = blockpuzzle::PieceTable::Parse("p,1," + s + "\n");
        ASSERT_EQ(t.shapes.size(), 1u) << s;
        board()->blockBtnPerfabs.push_back(t.shapes[0]);
      }
    }
    world->Step(kDt);  // started: the tray is made
    world->Step(kDt);  // the pieces have started
  }
  void Classic() { Tap("classicModeBtn"); }
  void Challenge() { Tap("challengeModeBtn"); }

  // Template k of the table (see Open) into tray slot s (0-based).
  void Slot(int s, int k) {
    board()->SetSlot(s, k);
    Frames(1);
  }

  // Cells already on the board, as earlier drops would have left them: '#' filled.
  void Fill(const std::vector<std::string>& rows) {
    PlaceCells(*board(), rows);
    Frames(1);
  }

  // The driver's place command: press, lift, drag over several frames, release.
  std::string Place(int slot, int row, int column) {
    DriverSession s(*this);
    return app::driver::PlaceBlock(s, slot, row, column);
  }
  std::string Dump() {
    std::ostringstream out;
    return app::driver::DumpBlockBoard(*world, out) ? out.str() : "no block puzzle board";
  }

  // What the driver's rows see of a running script: this fixture's world and frames.
  class DriverSession : public app::driver::Session {
   public:
    explicit DriverSession(BlockFixture& f) : f_(f) {}
    engine::World& world() override { return *f_.world; }
    app::AppHost& host() override { std::abort(); }  // the block puzzle's rows never ask
    std::ostream& out() override { return out_; }
    int Fail(const std::string& what) override {
      out_ << "FAIL: " << what << "\n";
      return 1;
    }
    int Error(const std::string& what) override {
      out_ << "error: " << what << "\n";
      return 2;
    }
    void Frames(long long n) override { f_.Frames(static_cast<int>(n)); }

   private:
    BlockFixture& f_;
    std::ostringstream out_;
  };

  BlockPuzzle* ui() const { return BlockPuzzle::instance; }
  Game9_9* board() const { return Game9_9::instance; }
  bool Filled(int r, int c) const { return board()->board().grid.At(r, c); }
  int FilledCount() const { return board()->board().grid.Count(); }
  int Score() const { return BlockPuzzle::blockPuzzleCurrentScore; }

  std::string TextOf(const std::string& path) const {
    engine::Node* n = world->FindPath(path, false);
    auto* l = n ? n->GetComponent<engine::Label>() : nullptr;
    return l ? l->text : "<no label at " + path + ">";
  }
  int Played(const std::string& clip) const { return audio.CountOf(clip); }

};

}  // namespace block_test
