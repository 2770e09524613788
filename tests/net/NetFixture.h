#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "../ads/AdsFixture.h"
#include "LoopbackServer.h"
#include "NetTestSupport.h"
#include "backends/native/DataFiles.h"
#include "backends/net/CurlHttp.h"
#include "engine/analytics/RemoteConfigs.h"
#include "engine/Bitmaps.h"
#include "services/KV_Firebase.h"
#include "services/KV_MyAdServices.h"
#include "services/KV_UpdateServices.h"

// The services object on real HTTP against a loopback server, its data folder a fresh
// temporary one; the debug log is on so the step lines can be checked.
class NetFixture : public AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    engine::analytics::RemoteConfigs::Reset();
    engine::Bitmaps::SetDecoder([](std::string_view bytes) -> std::optional<engine::Bitmap> {
      auto image = backends::net::DecodeImage(bytes);
      if (!image) return std::nullopt;
      return engine::Bitmap{image->width, image->height, std::move(image->rgba), nullptr};
    });
    std::string tmpl = (std::filesystem::temp_directory_path() / "pp-net-XXXXXX").string();
    dataDir = mkdtemp(tmpl.data());
    MakeWorldParts();
    GameConfig::DebugMode = true;
  }
  void TearDown() override {
    AdsFixture::TearDown();
    http.reset();
    files.reset();
    engine::analytics::RemoteConfigs::Reset();
    engine::Bitmaps::Clear();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }
  void MakeWorldParts() {
    http = std::make_unique<backends::net::CurlHttp>(backends::net::CurlHttp::Limits{2, 3000, curlLibrary});
    files = std::make_unique<backends::native::DataFiles>(dataDir);
    world->platform.http = http.get();
    world->platform.files = files.get();
  }
  // A new process on the same data folder (and stores).
  // `afterKill` runs once the old process is gone but before its HTTP client is.
  void RelaunchNet(const std::function<void()>& afterKill = {}) {
    Relaunch(60);
    if (afterKill) afterKill();
    http.reset();
    MakeWorldParts();
    engine::analytics::RemoteConfigs::Reset();
    engine::analytics::Analytics::Reset();
  }
  void MakeNetServices() {
    services = CreateServicesObject(*world, [&](engine::Node& n) {
      KV_Ads::AddTo(n);
      KV_GameAnalytics::AddTo(n);
      KV_Firebase::AddTo(n);
      KV_MyAdServices::AddTo(n);
      KV_UpdateServices::AddTo(n);
    });
    facade = KV_AdServices::instance;
    ads = KV_Ads::instance;
    houseAds = KV_MyAdServices::instance;
  }
  bool Settle(double seconds = 8) { return nettest::RunUntilIdle(*world, *http, seconds); }
  // The same, with the game clock standing while requests are out.
  bool SettleStill(double seconds = 8) { return nettest::RunUntilIdle(*world, *http, seconds, 3, 0.0f); }
  int CountLogs(const std::string& part) const {
    int n = 0;
    for (auto& l : logs) n += l.second.find(part) != std::string::npos;
    return n;
  }
  bool Exists(const std::string& rel) const { return std::filesystem::exists(std::filesystem::path(dataDir) / rel); }

  LoopbackServer server;
  std::string curlLibrary = backends::net::kCurlLibrary;  // what the next HTTP client opens
  std::string dataDir;
  std::unique_ptr<backends::net::CurlHttp> http;
  std::unique_ptr<backends::native::DataFiles> files;
  KV_MyAdServices* houseAds = nullptr;
};
