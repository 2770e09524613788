#pragma once
// A game screen on the headless engine: the services fixture's fresh stores, recorded sounds
// and haptics, the long-lived objects a launch makes (sounds, currency, services with a test
// ad adapter), and taps through the real pointer path.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "services/ServicesFixture.h"  // tests/services
#include "backends/headless/Doubles.h"
#include "core/Keys.h"
#include "core/MyGame.h"
#include "core/SoundManager.h"
#include "engine/Localization.h"
#include "engine/Store.h"
#include "services/KV_AdServices.h"

namespace screen_test {

// Counts interstitials and video shows; a video loads when asked only while videoReady.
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

template <class Adapter>
class ScreenFixture : public ServicesFixture {
 protected:
  static constexpr float kDt = 1.f / 60;

  // The long-lived objects a launch would make: sounds, currency, services.
  void Boot(engine::World& w) {
    // The first-visit how-to-play would cover the screen under test.
    engine::PlayerPrefs::SetInt(Keys::HowToPlaySeen, 31);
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
    CreateServicesObject(w, [this](engine::Node& n) { adapter = n.AddComponent<Adapter>(); });
    w.Step(kDt);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Step(kDt);
  }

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
  bool Active(const std::string& path) const {
    engine::Node* n = world->FindPath(path, false);
    return n && n->activeInHierarchy();
  }
  int Pref(std::string_view key, int def = -999) const { return engine::PlayerPrefs::GetInt(key, def); }
  static std::string L(std::string_view key) { return engine::Localization::Table("Localization").Get(key); }

  backends::headless::RecordingAudio audio;
  backends::headless::RecordingHaptics haptics;
  Adapter* adapter = nullptr;
};

}  // namespace screen_test
