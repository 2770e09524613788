#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/ads/AdNetwork.h"

namespace engine {
class World;
}

// The stand-in ad network every build ships with until a real mediation SDK is wired in.
namespace testads {

using engine::Node;
using engine::NodeRef;
using engine::ads::AdSignal;
using engine::World;
using engine::ads::AdEvent;
using engine::ads::Extras;
using engine::ads::IAdNetwork;
using engine::ads::IInitListener;
using engine::ads::PixelRect;

class TestAdClock;

// Sprite names the test network draws with; empty names draw plain rectangles.
struct TestAdLook {
  std::string plain;      // a rectangle in its tint
  std::string panel;      // the ad's body
  std::string button;     // the consent dialog's button
  std::string closeIcon;  // close buttons
  std::string banner;     // banner strip
  std::string videoIcon;  // rewarded video picture
};

// Drawing order of the network's views among the top-level nodes: above every screen.
inline constexpr int kBannerSortingOrder = 30000;
inline constexpr int kFullScreenSortingOrder = 31000;
inline constexpr int kConsentSortingOrder = 31500;

// A test ad network that behaves like a mediation SDK: requests fill after
// `world.platform.adsFillDelay` real seconds when `world.platform.adsFill` is on and the
// device is online; full-screen ads are real overlays that block the screen below; banners
// are strips in the rectangle they are given. Its clock is real time: ads run while the game
// is held. Every event is raised from its frame step on the main thread.
class TestAdNetwork : public IAdNetwork {
 public:
  explicit TestAdNetwork(World& world, TestAdLook look = {});
  ~TestAdNetwork() override;
  TestAdNetwork(const TestAdNetwork&) = delete;
  TestAdNetwork& operator=(const TestAdNetwork&) = delete;

  // ---- settings
  bool consentRequired = false;  // show the consent dialog (outside consent regions it is skipped)
  float initSeconds = 0.1f;      // start-up time
  float rewardedSeconds = 5;     // video length before the reward
  float bannerRefreshSeconds = 30;

  // ---- IAdNetwork
  void ShowConsentDialog(std::function<void()> onDismissed) override;
  void SetChannel(const std::string& channel) override;
  void SetDebugLog(bool on) override;
  void Init(const std::string& appId, const std::string& appKey, IInitListener* listener) override;

  bool IsAppOpenReady(const std::string& placementId) override;
  void LoadAppOpen(const std::string& placementId, const Extras& extras, int fetchTimeoutMs,
                   const std::string& defaultSource) override;
  void ShowAppOpen(const std::string& placementId, const Extras& extras) override;

  bool IsRewardedReady(const std::string& placementId) override;
  void LoadRewarded(const std::string& placementId, const Extras& extras) override;
  void ShowRewarded(const std::string& placementId) override;

  bool IsInterstitialReady(const std::string& placementId) override;
  void LoadInterstitial(const std::string& placementId, const Extras& extras) override;
  void ShowInterstitial(const std::string& placementId, const Extras& extras) override;

  void LoadBanner(const std::string& placementId, const Extras& extras) override;
  void ShowBanner(const std::string& placementId, const PixelRect& rect) override;
  void ShowBanner(const std::string& placementId) override;
  void HideBanner(const std::string& placementId) override;
  void DestroyBanner(const std::string& placementId) override;
  bool IsShowingFullScreen() const override { return static_cast<bool>(fullScreen_); }

  // ---- what the network did, for tests and tools
  bool started() const { return started_; }
  const std::string& channel() const { return channel_; }
  bool debugLog() const { return debugLog_; }
  int initCalls() const { return initCalls_; }
  int loadRequests(const std::string& placementId) const;
  bool IsLoading(const std::string& placementId) const;
  // The overlay of the full-screen ad on screen, or null.
  Node* fullScreenView() const { return fullScreen_.Get(); }
  Node* bannerView(const std::string& placementId) const;
  Node* consentView() const { return consent_.Get(); }
  // The rectangle a banner was last shown in.
  PixelRect bannerRect(const std::string& placementId) const;
  // The size a banner was last requested with.
  PixelRect bannerRequestSize(const std::string& placementId) const;

  // The frame step: raises the events that have come due.
  void Tick();

 private:
  enum class Kind { AppOpen, Rewarded, Interstitial, Banner };
  struct Unit {
    Kind kind = Kind::Banner;
    bool loading = false;
    bool ready = false;
    int requests = 0;
    uint64_t generation = 0;  // bumped when a banner is destroyed: stale fills are dropped
    int width = 0, height = 0;
    PixelRect rect;
    bool hasRect = false;
    bool impressed = false;
    NodeRef view;
    double nextRefresh = 0;
  };
  struct Timer {
    double due;
    uint64_t seq;
    std::function<void()> fn;
  };

  Unit& UnitOf(const std::string& id, Kind kind);
  const Unit* FindUnit(const std::string& id) const;
  void After(double seconds, std::function<void()> fn);
  bool Fills() const;
  double FillDelay() const;
  void Trace(const std::string& line) const;
  void StartLoad(const std::string& id, Kind kind, AdSignal& loaded, AdSignal& failed);

  // Views (TestAdViews.cpp)
  Node* MakeFullScreen(const std::string& title, const std::string& text, bool withCountdown);
  Node* MakeBannerView(const std::string& id, const PixelRect& rect);
  Node* MakeConsentView(std::function<void()> onAccept);
  void PlaceBanner(Node* view, const PixelRect& rect) const;
  void CloseFullScreen(AdSignal& closed, const std::string& id);
  void FinishRewardedVideo();

  World& world_;
  TestAdLook look_;
  NodeRef clockNode_;
  TestAdClock* clock_ = nullptr;
  std::map<std::string, Unit> units_;
  std::vector<Timer> timers_;
  uint64_t seq_ = 0;
  std::string channel_;
  bool debugLog_ = false;
  bool started_ = false;
  int initCalls_ = 0;
  NodeRef fullScreen_;
  NodeRef consent_;
  std::string rewardedId_;        // the video on screen
  double rewardedEndsAt_ = -1;    // real time of its reward, -1 once given
  std::shared_ptr<bool> alive_;   // views' handlers check it: they may outlive the network
};

}  // namespace testads
