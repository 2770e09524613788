#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/AppHost.h"
#include "core/GameData.h"
#include "core/Keys.h"
#include "engine/Assets.h"
#include "backends/headless/Doubles.h"
#include "engine/Localization.h"
#include "engine/Presentation.h"
#include "engine/Store.h"
#include "engine/World.h"
#include "hub/Home.h"
#include "hub/HubHooks.h"

namespace hub_test {

inline constexpr float kDt = 1.0f / 60;

// The game as a launch starts it (stores in a fresh temporary folder, the assets of the
// source tree), with a fake device and a recording audio device.
class HubFixture : public ::testing::Test {
 protected:
  std::unique_ptr<app::AppHost> host;
  backends::headless::FakeDevice* device = nullptr;
  backends::headless::RecordingAudio* audio = nullptr;

  void SetUp() override {
    GameData::ResetToDefaults();
    HubHooks::Reset();
    engine::Localization::Reset();
    app::BindNativeAssets();
    host = std::make_unique<app::AppHost>();
    auto d = std::make_unique<backends::headless::FakeDevice>();
    device = d.get();
    host->SetDevice(std::move(d));
    auto a = std::make_unique<backends::headless::RecordingAudio>(&host->world());
    audio = a.get();
    host->SetAudio(std::move(a));
    host->setup().temporaryDataDir = true;
  }

  void TearDown() override {
    host.reset();
    HubHooks::Reset();
    GameData::ResetToDefaults();
  }

  engine::World& w() { return host->world(); }

  // Stores opened before the launch, so that a test can preset keys. The privacy consent is
  // given unless asked otherwise: its dialog would hold the loading screen. Every game's
  // how-to-play counts as seen, so that it does not cover the screens under test.
  void OpenStores(bool consent = true) {
    host->OpenStores();
    if (consent) engine::PlayerPrefs::SetInt(Keys::PassPrivacy, 1);
    engine::PlayerPrefs::SetInt(Keys::HowToPlaySeen, 31);
  }

  void Launch() {
    OpenStores();
    ASSERT_TRUE(host->Launch());
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) w().Step(kDt);
  }
  void RunFor(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }

  // Frames run until the scene shows, or -1 after `limit` frames.
  int FramesUntilScene(const std::string& scene, int limit = 600) {
    for (int i = 1; i <= limit; ++i) {
      w().Step(kDt);
      if (w().sceneName() == scene) return i;
    }
    return -1;
  }

  void LaunchToHub() {
    Launch();
    ASSERT_GT(FramesUntilScene("Home"), 0);
    Frames(1);  // the hub's first frame
  }

  engine::Node* Find(const std::string& path) { return w().FindPath(path, false); }
  Home* home() { return Home::instance; }

  // A press and release on the node's centre, as a finger would.
  void Tap(const std::string& path) {
    engine::Node* n = w().FindPath(path);
    ASSERT_NE(n, nullptr) << "no active node " << path;
    engine::Vec2 c = (n->RectMin() + n->RectMax()) * 0.5f;
    engine::Vec2 p = w().WorldToScreen(n->LocalToWorldPoint(c));
    w().QueuePointer({engine::RawPointer::Kind::Down, 0, p});
    Frames(1);
    w().QueuePointer({engine::RawPointer::Kind::Up, 0, p});
    Frames(1);
  }

  std::string TextOf(const std::string& path) {
    engine::Node* n = Find(path);
    auto* label = n ? n->GetComponent<engine::Label>() : nullptr;
    return label ? label->text : "<no label at " + path + ">";
  }

  bool Active(const std::string& path) {
    engine::Node* n = Find(path);
    return n && n->activeInHierarchy();
  }
};

}  // namespace hub_test
