#pragma once
// What the benchmarks that launch the whole game set up before their launch.
#include <memory>

#include "app/AppHost.h"
#include "backends/headless/Doubles.h"
#include "core/GameData.h"
#include "engine/Localization.h"
#include "engine/World.h"

// Fresh settings and tables, the shipped assets, a fake device and a recording audio device,
// stores in a new temporary folder, and the screen at width x height.
inline void PrepareHost(app::AppHost& host, int width, int height) {
  GameData::ResetToDefaults();
  engine::Localization::Reset();
  app::BindNativeAssets();
  host.SetDevice(std::make_unique<backends::headless::FakeDevice>());
  host.SetAudio(std::make_unique<backends::headless::RecordingAudio>(&host.world()));
  host.setup().temporaryDataDir = true;
  host.world().SetScreenSize(width, height);
}
