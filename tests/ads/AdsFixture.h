/*
 * Sets up the ad, analytics and consent services on a simulated network and gives tests short ways
 * to start, tap, relaunch and inspect them. SetUp loads the ids and captures analytics lines;
 * MakeServices then builds the services and fills the pointers the helpers use, so it must come
 * before StartSdk. Stored times are read against the world's clock, which Run advances.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "../services/ServicesFixture.h"
#include "core/Keys.h"
#include "engine/Presentation.h"
#include "backends/testads/TestAdNetwork.h"
#include "engine/analytics/Analytics.h"
#include "services/KV_Ads.h"
#include "services/KV_GameAnalytics.h"
#include "services/KV_NetworkServices.h"
#include "services/KV_PrivacyServices.h"

// The services object with the ad adapter, analytics, privacy and connectivity services on
// the test ad network; analytics lines are captured.
class AdsFixture : public ServicesFixture {
 protected:
  static constexpr const char* kConfig = R"({"adIds": {"appId": "a6650f1c2b3d4e",
      "appKey": "0123456789abcdef0123456789abcdef", "opnPlacementId": "opn", "homBnrPlacementId": "hom",
      "gamBnrPlacementId": "gam", "rwdPlacementId": "rwd", "intPlacementId": "int"},
      "urls": {"PrivacyUrl": "https://example.com/privacy", "TermsUrl": "https://example.com/terms",
      "ThirdUrl": "https://example.com/third"}})";

  void SetUp() override {
    ServicesFixture::SetUp();
    ASSERT_TRUE(GameConfig::LoadFromJsonText(kConfig));
    engine::analytics::Analytics::Reset();
    // The appender holds a pointer to this fixture and writes into its list, so it must not be
    // called after the fixture is gone.
    engine::analytics::Analytics::BindAppender([this](std::string_view line) { analytics.emplace_back(line); });
  }
  void TearDown() override {
    ServicesFixture::TearDown();
    engine::analytics::Analytics::Reset();
  }

  // The services object as the loading screen makes it; `privacy` adds the consent service.
  void MakeServices(bool privacy = false, bool network = false) {
    services = CreateServicesObject(*world, [&](engine::Node& n) {
      KV_Ads::AddTo(n);
      KV_GameAnalytics::AddTo(n);
      if (privacy) KV_PrivacyServices::AddTo(n);
      if (network) KV_NetworkServices::AddTo(n);
    });
    facade = KV_AdServices::instance;
    ads = KV_Ads::instance;
    // The cast is unchecked: it holds only while KV_Ads was given the test network.
    net = static_cast<testads::TestAdNetwork*>(ads->network.get());
  }
  void Consent() { engine::PlayerPrefs::SetInt(Keys::PassPrivacy, 1); }
  // Consent given, the SDK asked to start and started.
  void StartSdk() {
    Consent();
    facade->InitSDK();
    Run(0.2);
    // A failed ASSERT in a helper returns from the helper alone; the calling test goes on.
    ASSERT_TRUE(ads->hasInitSDK);
  }
  // A new process on the same stores, its clock `later` seconds after this one's.
  void Relaunch(int64_t later) {
    // The time is read before the old world goes away, since the clock belongs to it. The service
    // pointers still refer to that world afterwards, so call MakeServices before using them again.
    const engine::DateTime next = world->Now().AddSeconds(later);
    world.reset();
    engine::Messages::Reset();
    world = std::make_unique<engine::World>();
    world->platform.device = &device;
    world->SetClockStart(next);
  }
  void Tap(engine::Node* n) {
    ASSERT_NE(n, nullptr);
    engine::Vec2 c = n->LocalToWorldPoint((n->RectMin() + n->RectMax()) * 0.5f);
    world->QueuePointer({engine::RawPointer::Kind::Down, 0, world->WorldToScreen(c)});
    // Press and release are queued together, and the two frames after them let the click take
    // effect.
    world->QueuePointer({engine::RawPointer::Kind::Up, 0, world->WorldToScreen(c)});
    Run(2.0 / 60);
  }
  void Tap(const char* path) { Tap(world->FindPath(path)); }
  bool Showing(const char* path) const {
    engine::Node* n = world->FindPath(path, false);
    // A node waiting to be destroyed may still be found by its path, but counts as gone.
    return n && n->activeInHierarchy() && !n->destroyPending();
  }
  engine::DateTime Stored(std::string_view key) const {
    // A key that was never written reads as time 0, which makes Ahead strongly negative rather
    // than near zero.
    return engine::SaveFile::Store().GetDateTime(key, engine::DateTime{0});
  }
  // Seconds from now to a stored date-time.
  double Ahead(std::string_view key) const { return static_cast<double>(Stored(key).SecondsSince(world->Now())); }
  bool AnalyticsHas(const std::string& part) const {
    for (auto& l : analytics)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  engine::Node* services = nullptr;
  KV_AdServices* facade = nullptr;
  KV_Ads* ads = nullptr;
  testads::TestAdNetwork* net = nullptr;
  std::vector<std::string> analytics;
};
