/*
 * Base fixture for tests that run the services without a real device or files. SetUp binds the
 * stores, resets the shared settings and builds the world; tests then advance it with Run and look
 * at the stores, the fake device and the captured log. TearDown undoes the process-wide bindings
 * so that the next test doesn't meet them.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameData.h"
#include "backends/headless/Doubles.h"
#include "engine/Log.h"
#include "engine/Messages.h"
#include "engine/Store.h"
#include "engine/World.h"
#include "services/GameConfig.h"
#include "services/KV_AdServices.h"
#include "services/MyDebug.h"
#include "services/ReviewGame.h"
#include "services/ShareGame.h"

// A world with a fake device, fresh in-memory stores and every process-wide setting of the
// services back at its start value; log lines are captured.
class ServicesFixture : public ::testing::Test {
 protected:
  // The sink captures this, so TearDown has to remove it before the fixture goes. The clock starts
  // at a fixed date, which keeps time-based results repeatable.
  void SetUp() override {
    engine::PlayerPrefs::Bind(prefs.get());
    engine::SaveFile::Bind(save.get());
    GameConfig::ResetToDefaults();
    GameData::ResetToDefaults();
    KV_Utility::MyDebug::ResetCount();
    engine::Messages::Reset();
    KV_AdServices::rwdAdCompletedEvent.Clear();
    KV_AdServices::rwdAdClosedEvent.Clear();
    sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
      logs.push_back({level, std::string(line)});
    });
    engine::Log::SetEcho(false);
    world = std::make_unique<engine::World>();
    world->platform.device = &device;
    world->SetClockStart(engine::DateTime::FromCivil(2026, 1, 1, 10));
  }
  void TearDown() override {
    // The world goes first, while the stores and the log sink its nodes may use are still in
    // place.
    world.reset();
    engine::Log::RemoveSink(sink);
    engine::Log::SetEcho(true);
    engine::Messages::Reset();
    KV_AdServices::rwdAdCompletedEvent.Clear();
    KV_AdServices::rwdAdClosedEvent.Clear();
    ReviewGame::SetFlow(nullptr);
    ShareGame::SetSheet(nullptr);
    GameConfig::ResetToDefaults();
    engine::PlayerPrefs::Bind(nullptr);
    engine::SaveFile::Bind(nullptr);
  }

  void Run(double seconds) {
    // Rounds to the nearest whole frame: 0.1 s gives 6 frames, and 1.0 / 60 gives exactly one.
    const int frames = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < frames; ++i) world->Step(1.f / 60);
  }
  // Compares the whole line, including any prefix and number in front of the message.
  bool Logged(const std::string& line) const {
    for (auto& l : logs)
      if (l.second == line) return true;
    return false;
  }
  bool AnyLogContains(const std::string& part) const {
    for (auto& l : logs)
      if (l.second.find(part) != std::string::npos) return true;
    return false;
  }

  // The process-wide accessors are given the raw pointers, so both stores must live until TearDown
  // unbinds them.
  std::unique_ptr<engine::IPrefsStore> prefs = engine::MakeMemoryPrefsStore();
  std::unique_ptr<engine::ISaveFileStore> save = engine::MakeMemorySaveFileStore();
  backends::headless::FakeDevice device;
  std::unique_ptr<engine::World> world;
  std::vector<std::pair<engine::LogLevel, std::string>> logs;
  int sink = 0;
};
