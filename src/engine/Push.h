#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Event.h"

namespace engine {

enum class PushDependencyStatus { Available, UnavailableDisabled, UnavailableInvalid, UnavailableMissing, UnavailableOther };
const char* PushDependencyStatusName(PushDependencyStatus s);

struct PushPermissionResult {
  enum class Outcome { Completed, Canceled, Faulted } outcome = Outcome::Completed;
  struct Error {
    std::string pushErrorName;  // set when the error is one of the push service's own
    std::string message;
  };
  std::vector<Error> errors;
};

// The push-messaging SDK with its crash reporting and analytics collection. Completions are
// delivered on the main thread, in Poll.
class IPush {
 public:
  virtual ~IPush() = default;
  virtual void CheckAndFixDependencies(std::function<void(PushDependencyStatus)> done) = 0;
  virtual void SetCrashReportingFatal(bool on) = 0;
  virtual void SetAnalyticsCollectionEnabled(bool on) = 0;
  virtual void SetSessionTimeoutMinutes(int minutes) = 0;
  virtual void RequestPermission(std::function<void(const PushPermissionResult&)> done) = 0;
  virtual void Poll() {}
  Event<const std::string&> tokenReceived;    // the token itself is never logged
  Event<const std::string&> messageReceived;  // the sender
};

}  // namespace engine
