#pragma once
// The push interface on the desktop: the desktop's notification service on the session bus,
// asked through libdbus (no toolkit library, no main-loop thread). The permission request
// completes when that service answers and fails with the bus's error otherwise. The bus is
// asked on a worker thread; the answer is handed to the main thread in Poll.
#include <memory>

#include "engine/Push.h"

namespace backends::net {

using namespace engine;

class DesktopPush : public IPush {
 public:
  DesktopPush();
  ~DesktopPush() override;
  void CheckAndFixDependencies(std::function<void(PushDependencyStatus)> done) override;
  void SetCrashReportingFatal(bool on) override { crashFatal_ = on; }
  void SetAnalyticsCollectionEnabled(bool on) override { collection_ = on; }
  void SetSessionTimeoutMinutes(int minutes) override { sessionMinutes_ = minutes; }
  void RequestPermission(std::function<void(const PushPermissionResult&)> done) override;
  void Poll() override;
  bool pending() const;
  int sessionTimeoutMinutes() const { return sessionMinutes_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  bool crashFatal_ = false, collection_ = false;
  int sessionMinutes_ = 0;
};

}  // namespace backends::net
