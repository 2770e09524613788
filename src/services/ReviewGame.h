#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"

// The store's in-app review flow: request a flow (asynchronous, review information or an
// error), then launch it with that information (asynchronous). Results arrive on the main
// thread. The desktop stand-in is InGameReviewFlow.
class IReviewFlow {
 public:
  struct RequestResult {
    bool ok = false;
    std::string error;
    int reviewInfo = 0;  // opaque handle for LaunchReviewFlow
  };
  virtual ~IReviewFlow() = default;
  virtual void RequestReviewFlow(std::function<void(const RequestResult&)> done) = 0;
  virtual void LaunchReviewFlow(int reviewInfo, std::function<void()> done) = 0;
};

// Desktop stand-in: a small rating sheet in the game (five stars, "Not now"); the flow
// completes when the player rates or dismisses it, or when the sheet goes away.
class InGameReviewFlow : public IReviewFlow {
 public:
  void RequestReviewFlow(std::function<void(const RequestResult&)> done) override;
  void LaunchReviewFlow(int reviewInfo, std::function<void()> done) override;
  // Stars given on the last sheet (0: dismissed), for tests.
  static int lastRating;
};

// The rate action: with "ReviewShow" stored, the store page (GameConfig::ReviewUrl) through
// IDevice::OpenURL; otherwise the in-app review routine on `host`, and "ReviewShow" = 1.
class ReviewGame {
 public:
  // The platform's review flow; the in-game sheet when nothing else is bound.
  static IReviewFlow& Flow();
  static void SetFlow(std::shared_ptr<IReviewFlow> flow);  // null: back to the sheet

  static void Run(engine::Component* host);
  // request → wait → (error: end) → launch → wait → end.
  static engine::Routine InAppReviewRoutine();
  // Opens an address on the device; false (nothing opened) without a device or address.
  static bool OpenUrl(const std::string& url);
};
