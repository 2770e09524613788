#pragma once
// The Minesweeper screen on the headless engine: fresh stores, recorded sounds and haptics, a
// seeded random source, a services object whose test adapter counts interstitials and can
// hold a rewarded video, and helpers that tap through the real input path.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../services/ServicesFixture.h"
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

class CountingAdapter : public engine::Component, public IAdAdapter {
 public:
  int interstitials = 0;
  int videoShows = 0;
  bool videoReady = false;
  void MsgShowHomBnrAd(bool) override {}
  void MsgHideHomBnrAd() override {}
  void MsgShowGamBnrAd(bool) override {}
  void MsgHideGamBnrAd() override {}
  void MsgShowIntAd() override { ++interstitials; }
  void MsgLoadRwdAd() override {
    if (videoReady) KV_AdServices::instance->rwdAdLoaded = true;
  }
  void MsgShowRwdAd() override { ++videoShows; }
  void MsgCheckAds() override {}
};

class MinesFixture : public ServicesFixture {
 protected:
  static constexpr float kDt = 1.f / 60;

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

  // The long-lived objects a launch would make: sounds, currency, services.
  void Boot(engine::World& w) {
    w.platform.device = &device;
    w.platform.audio = &audio;
    w.platform.haptics = &haptics;
    audio.SetClock(&w);
    auto* sm = w.CreateNode("SoundManager")->AddComponent<SoundManager>();
    for (auto name : SoundManager::ClipNames()) {
      auto clip = std::make_shared<engine::AudioClip>();
      clip->name = std::string(name);
      clip->samples.assign(2205, 0);
      sm->SetClip(name, clip);
    }
    MyGame::Create(w);
    CreateServicesObject(w, [this](engine::Node& n) { adapter = n.AddComponent<CountingAdapter>(); });
    w.Step(kDt);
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
    GameData::minesweeperGameMode = mode;
    world->LoadScene("MinesLevel");
    world->Step(kDt);  // built and created
    world->Step(kDt);  // started
    world->Step(kDt);  // a restore has waited its frame
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Step(kDt);
  }
  void Run(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }

  UIcontrol* ui() const {
    engine::Node* n = world->FindPath("MinesCanvas");
    return n ? n->GetComponent<UIcontrol>() : nullptr;
  }
  BtnMapControl* board() const { return ui() ? ui()->gameControlScript : nullptr; }
  // The cell on screen, and its facts in the board's value.
  MineBlockBtn* cell(int r, int c) const { return board()->View(r, c); }
  const mines::CellData& at(int r, int c) const { return board()->btnMap(r, c); }
  MineState state(int r, int c) const { return at(r, c).mineState; }

  // Press and release on a node's centre, a frame each, as a finger would.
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
    const bool was = ui()->openMode;
    ui()->openMode = false;
    cell(r, c)->OnClick();
    ui()->openMode = was;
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
  bool Active(const std::string& path) const {
    engine::Node* n = world->FindPath(path, false);
    return n && n->activeInHierarchy();
  }
  int Pref(const std::string& key, int def = -999) const { return engine::PlayerPrefs::GetInt(key, def); }
  static std::string L(std::string_view key) { return engine::Localization::Table("Localization").Get(key); }

  backends::headless::RecordingAudio audio;
  backends::headless::RecordingHaptics haptics;
  CountingAdapter* adapter = nullptr;
};

}  // namespace mines_test
