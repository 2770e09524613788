/*
 * Simulates an ad mediation SDK: load, show and start-up calls change per-placement state and
 * queue timers, and the frame step runs those timers, which raise the events listeners wait for. A
 * load makes a unit ready after the fill delay; showing a full-screen ad spends that readiness,
 * while a banner keeps it until destroyed. The three full-screen formats share one overlay slot,
 * so a second ad cannot open over the first. A clock component on its own node drives Tick;
 * without it no fill, reward or close event arrives. Init must succeed before a fill falls due, or
 * that load fails.
 */
#include "backends/testads/TestAdNetwork.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/Log.h"
#include "engine/Presentation.h"
#include "engine/World.h"

namespace testads {

using namespace engine;
using namespace engine::ads;

// Drives the network from the frame loop.
class TestAdClock : public Component {
 public:
  // Not owned. The network's destructor sets it to null, so an Update that still comes before the
  // node is gone does nothing.
  TestAdNetwork* owner = nullptr;

 protected:
  void Update() override {
    if (owner) owner->Tick();
  }
};

namespace {

// Reads a positive whole number from the extras, falling back to def for a missing key, zero, a
// negative, overflow or trailing text. "320" gives 320, while "320px" stops before the end of the
// string and gives def.
int ExtraInt(const Extras& extras, const char* key, int def) {
  auto it = extras.find(key);
  if (it == extras.end()) return def;
  int v = 0;
  const std::string& s = it->second;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc{} || end != s.data() + s.size() || v <= 0) return def;
  return v;
}

constexpr int kDefaultBannerWidth = 320;
constexpr int kDefaultBannerHeight = 50;

}  // namespace

TestAdNetwork::TestAdNetwork(World& world, TestAdLook look)
    : world_(world), look_(std::move(look)), alive_(std::make_shared<bool>(true)) {
  Node* n = world_.CreateNode("TestAdNetwork");
  // The clock has to outlive scene loads, since pending fills and a running reward countdown
  // depend on its Update.
  n->DontDestroyOnLoad();
  clock_ = n->AddComponent<TestAdClock>();
  clock_->owner = this;
  clockNode_ = n->ref();
}

TestAdNetwork::~TestAdNetwork() {
  // Expiring the token first turns the button handlers of views that are still around into no-ops.
  // Queued timers need no such check: they live in timers_ and go with the network, without
  // running.
  alive_.reset();
  if (Node* n = clockNode_.Get()) {
    // clock_ is a raw pointer, so it may be used only while clockNode_ still resolves to its node.
    clock_->owner = nullptr;
    n->Destroy();
  }
  if (Node* n = fullScreen_.Get()) n->Destroy();
  if (Node* n = consent_.Get()) n->Destroy();
  for (auto& [id, u] : units_)
    if (Node* n = u.view.Get()) n->Destroy();
}

// ---------------------------------------------------------------- plumbing

TestAdNetwork::Unit& TestAdNetwork::UnitOf(const std::string& id, Kind kind) {
  // The kind is fixed by the first call for an id; later calls with another kind get the existing
  // unit unchanged. The returned reference stays valid while other ids are added, because std::map
  // does not move its elements.
  auto [it, fresh] = units_.try_emplace(id);
  if (fresh) it->second.kind = kind;
  return it->second;
}

// Lookup for the query methods: unlike UnitOf it adds no entry, so asking about an unknown id
// leaves no trace in units_.
const TestAdNetwork::Unit* TestAdNetwork::FindUnit(const std::string& id) const {
  auto it = units_.find(id);
  return it == units_.end() ? nullptr : &it->second;
}

// Queues fn for Tick and never calls it directly, so callers can finish changing state before a
// listener reacts. A negative delay counts as zero. seq_ numbers the timers in the order they were
// queued.
void TestAdNetwork::After(double seconds, std::function<void()> fn) {
  timers_.push_back({world_.time().realtime + std::max(0.0, seconds), seq_++, std::move(fn)});
}

bool TestAdNetwork::Fills() const {
  // With no device object the network counts as online, leaving adsFill alone to decide.
  IDevice* d = world_.platform.device;
  bool online = !d || d->GetReachability() != Reachability::NotReachable;
  return world_.platform.adsFill && online;
}

double TestAdNetwork::FillDelay() const { return std::max(0.0f, world_.platform.adsFillDelay); }

void TestAdNetwork::Trace(const std::string& line) const {
  if (debugLog_) Log::Info("(TestAdNetwork) " + line);
}

void TestAdNetwork::Tick() {
  const double now = world_.time().realtime;
  // Due timers in order; a timer may add more (those wait for their own time).
  for (;;) {
    // The sequence number breaks ties, which are common because calls made in one frame read the
    // same clock: two timers due at 3.0 with seq 7 and 8 run as 7, then 8.
    auto due = std::min_element(timers_.begin(), timers_.end(), [](const Timer& a, const Timer& b) {
      return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    if (due == timers_.end() || due->due > now) break;
    // The callback is moved out and its entry erased before the call, because fn may queue more
    // timers and so reallocate the vector, invalidating due. The search then starts afresh.
    auto fn = std::move(due->fn);
    timers_.erase(due);
    fn();
  }

  // Checked after the timers, so onVideoStart, queued by ShowRewarded, comes before the reward
  // even when the video length is zero.
  if (rewardedEndsAt_ >= 0 && fullScreen_) {
    if (now >= rewardedEndsAt_) {
      FinishRewardedVideo();
    } else if (Node* c = fullScreen_->FindDeep("adCountdown")) {
      // Rounds up so the last second reads 1 rather than 0. The tiny subtraction absorbs
      // floating-point error: 4.0000000003 s left shows 4, where a bare ceil would show 5.
      int left = static_cast<int>(std::ceil(rewardedEndsAt_ - now - 1e-9));
      if (auto* label = c->GetComponent<Label>()) {
        std::string text = "Reward in " + std::to_string(left) + " s";
        // The text changes about once a second, and only then is a redraw requested; marking every
        // frame dirty would defeat the loop's skipping of unchanged frames.
        if (label->text != text) {
          label->text = text;
          world_.MarkDirty();
        }
      }
    }
  }

  for (auto& [id, u] : units_) {
    if (u.kind != Kind::Banner || !u.ready) continue;
    Node* v = u.view.Get();
    // A hidden banner is skipped, so it raises no refresh or impression; showing it again restarts
    // its interval.
    if (!v || !v->activeSelf() || now < u.nextRefresh) continue;
    // Counted from now, not from the missed deadline, so a long stall yields one refresh instead
    // of a burst: due at 30, ticked at 95, next at 125 with the default interval. A failed refresh
    // also waits a full interval and leaves the banner on screen.
    u.nextRefresh = now + bannerRefreshSeconds;
    AdEvent e{id, "", false};
    if (Fills()) {
      Trace("banner refreshed " + id);
      banner.onRefresh.Invoke(e);
      banner.onImpression.Invoke(e);
    } else {
      e.error = "no fill";
      banner.onRefreshFailed.Invoke(e);
    }
  }
}

int TestAdNetwork::loadRequests(const std::string& id) const {
  const Unit* u = FindUnit(id);
  return u ? u->requests : 0;
}

bool TestAdNetwork::IsLoading(const std::string& id) const {
  const Unit* u = FindUnit(id);
  return u && u->loading;
}

Node* TestAdNetwork::bannerView(const std::string& id) const {
  const Unit* u = FindUnit(id);
  return u ? u->view.Get() : nullptr;
}

PixelRect TestAdNetwork::bannerRect(const std::string& id) const {
  const Unit* u = FindUnit(id);
  return u && u->hasRect ? u->rect : PixelRect{};
}

PixelRect TestAdNetwork::bannerRequestSize(const std::string& id) const {
  const Unit* u = FindUnit(id);
  return u ? PixelRect{0, 0, u->width, u->height} : PixelRect{};
}

// ---------------------------------------------------------------- start-up

void TestAdNetwork::ShowConsentDialog(std::function<void()> onDismissed) {
  if (!consentRequired) {
    // Even with no dialog the callback goes through the timer queue, so it never runs inside the
    // caller's own call.
    After(0, std::move(onDismissed));
    return;
  }
  if (consent_) return;
  Node* v = MakeConsentView([this, alive = std::weak_ptr<bool>(alive_), done = std::move(onDismissed)] {
    // The dialog's node can outlast the network, so the token is tested before any member is
    // touched.
    if (alive.expired()) return;
    if (Node* c = consent_.Get()) c->Destroy();
    consent_ = NodeRef();
    After(0, done);
  });
  consent_ = v->ref();
}

void TestAdNetwork::SetChannel(const std::string& channel) {
  channel_ = channel;
  Trace("channel " + channel);
}

void TestAdNetwork::SetDebugLog(bool on) { debugLog_ = on; }

void TestAdNetwork::Init(const std::string& appId, const std::string& appKey, IInitListener* listener) {
  ++initCalls_;
  // Neither value is ever written anywhere: only whether they are set is kept.
  const bool configured = !appId.empty() && !appKey.empty();
  Trace("init");
  // Reachability is read when the timer fires, not when Init is called. The listener is held as a
  // raw pointer and must stay alive until then; started_ is set only on the success path, just
  // before initSuccess.
  After(initSeconds, [this, configured, listener] {
    if (!listener) return;
    IDevice* d = world_.platform.device;
    if (!configured) {
      listener->initFail("app id or app key is not set");
    } else if (d && d->GetReachability() == Reachability::NotReachable) {
      listener->initFail("network unreachable");
    } else {
      started_ = true;
      listener->initSuccess();
    }
  });
}

// ---------------------------------------------------------------- loading

void TestAdNetwork::StartLoad(const std::string& id, Kind kind, AdSignal& loaded, AdSignal& failed) {
  // Common load path. Every call is counted, but a call during a pending request adds no second
  // timer and so shares the first one's result. The signals are captured by reference, which holds
  // because callers pass the network's own signals and the timer cannot outlive the network.
  Unit& u = UnitOf(id, kind);
  ++u.requests;
  Trace("load " + id);
  if (u.loading) return;  // one request in flight per placement
  u.loading = true;
  const uint64_t gen = u.generation;
  After(FillDelay(), [this, id, gen, &loaded, &failed] {
    Unit& unit = units_[id];
    // DestroyBanner raises the generation, so a request made before it ends here without an event.
    if (unit.generation != gen) return;
    unit.loading = false;
    AdEvent e{id, "", false};
    // Tested when the fill falls due, so a load may precede the end of start-up. With the default
    // 0.1 s start-up, a load made alongside Init with a 0.5 s fill delay can succeed, while one
    // with no delay fails.
    if (!started_) {
      e.error = "the network has not started";
    } else if (!Fills()) {
      IDevice* d = world_.platform.device;
      e.error = d && d->GetReachability() == Reachability::NotReachable ? "network unreachable" : "no fill";
    }
    if (!e.error.empty()) {
      Trace("load failed " + id + ": " + e.error);
      failed.Invoke(e);
      return;
    }
    unit.ready = true;
    // A new fill is a new ad, so the next ShowBanner reports an impression again.
    unit.impressed = false;
    Trace("filled " + id);
    loaded.Invoke(e);
  });
}

bool TestAdNetwork::IsAppOpenReady(const std::string& id) {
  const Unit* u = FindUnit(id);
  return u && u->ready;
}

void TestAdNetwork::LoadAppOpen(const std::string& id, const Extras&, int fetchTimeoutMs, const std::string&) {
  Unit& u = UnitOf(id, Kind::AppOpen);
  const bool wasLoading = u.loading;
  const double delay = FillDelay();
  // The outcome is known in advance because the delay is fixed. A 3 s delay against 2000 ms is
  // late: the time-out event comes at 2 s and the fill at 3 s, with the last event field set to
  // true. Exactly 2 s is not late, and a limit of zero or less turns the time-out off.
  const bool late = fetchTimeoutMs > 0 && delay * 1000.0 > fetchTimeoutMs;
  if (!wasLoading && late) {
    After(fetchTimeoutMs / 1000.0, [this, id] { appOpen.onLoadTimeout.Invoke({id, "fetch time-out", false}); });
  }
  if (!late) {
    StartLoad(id, Kind::AppOpen, appOpen.onLoaded, appOpen.onLoadFailed);
    return;
  }
  // A fill after the time-out is reported as such.
  ++u.requests;
  if (wasLoading) return;
  u.loading = true;
  const uint64_t gen = u.generation;
  After(delay, [this, id, gen] {
    Unit& unit = units_[id];
    if (unit.generation != gen) return;
    unit.loading = false;
    if (!started_ || !Fills()) {
      appOpen.onLoadFailed.Invoke({id, started_ ? "no fill" : "the network has not started", false});
      return;
    }
    unit.ready = true;
    appOpen.onLoaded.Invoke({id, "", true});
  });
}

bool TestAdNetwork::IsRewardedReady(const std::string& id) {
  const Unit* u = FindUnit(id);
  return u && u->ready;
}

void TestAdNetwork::LoadRewarded(const std::string& id, const Extras&) {
  StartLoad(id, Kind::Rewarded, rewarded.onLoaded, rewarded.onLoadFailed);
}

bool TestAdNetwork::IsInterstitialReady(const std::string& id) {
  const Unit* u = FindUnit(id);
  return u && u->ready;
}

void TestAdNetwork::LoadInterstitial(const std::string& id, const Extras&) {
  StartLoad(id, Kind::Interstitial, interstitial.onLoaded, interstitial.onLoadFailed);
}

// ---------------------------------------------------------------- full-screen ads

void TestAdNetwork::CloseFullScreen(AdSignal& closed, const std::string& id) {
  if (Node* v = fullScreen_.Get()) v->Destroy();
  // The slot is freed before the queued close event runs, so an onClosed listener can show the
  // next ad at once. Resetting the deadline stops the countdown in Tick.
  fullScreen_ = NodeRef();
  rewardedEndsAt_ = -1;
  Trace("closed " + id);
  After(0, [&closed, id] { closed.Invoke({id, "", false}); });
}

void TestAdNetwork::ShowAppOpen(const std::string& id, const Extras&) {
  Unit& u = UnitOf(id, Kind::AppOpen);
  if (!u.ready || fullScreen_) {
    Trace("app-open ad not shown " + id);
    return;
  }
  // Showing spends the fill: the placement needs another load before it can be shown again.
  u.ready = false;
  Node* v = MakeFullScreen("Test App-Open Ad", "Welcome back! This is a test app-open ad.", false);
  fullScreen_ = v->ref();
  auto alive = std::weak_ptr<bool>(alive_);
  v->FindDeep("adBody")->GetComponent<Button>()->onClick.Subscribe([this, alive, id] {
    if (!alive.expired()) After(0, [this, id] { appOpen.onClicked.Invoke({id, "", false}); });
  });
  v->FindDeep("adCloseBtn")->GetComponent<Button>()->onClick.Subscribe([this, alive, id] {
    if (!alive.expired()) CloseFullScreen(appOpen.onClosed, id);
  });
  After(0, [this, id] { appOpen.onShown.Invoke({id, "", false}); });
}

void TestAdNetwork::ShowInterstitial(const std::string& id, const Extras&) {
  Unit& u = UnitOf(id, Kind::Interstitial);
  if (!u.ready || fullScreen_) {
    // Unlike the app-open and rewarded formats, which only trace a refusal, this one tells
    // listeners why nothing appeared.
    std::string why = fullScreen_ ? "another ad is on screen" : "not ready";
    After(0, [this, id, why] { interstitial.onShowFailed.Invoke({id, why, false}); });
    return;
  }
  u.ready = false;
  Node* v = MakeFullScreen("Test Interstitial", "A sample full-screen ad. Close it with the X.", false);
  fullScreen_ = v->ref();
  auto alive = std::weak_ptr<bool>(alive_);
  v->FindDeep("adBody")->GetComponent<Button>()->onClick.Subscribe([this, alive, id] {
    if (!alive.expired()) After(0, [this, id] { interstitial.onClicked.Invoke({id, "", false}); });
  });
  v->FindDeep("adCloseBtn")->GetComponent<Button>()->onClick.Subscribe([this, alive, id] {
    if (!alive.expired()) CloseFullScreen(interstitial.onClosed, id);
  });
  After(0, [this, id] { interstitial.onShown.Invoke({id, "", false}); });
}

void TestAdNetwork::ShowRewarded(const std::string& id) {
  Unit& u = UnitOf(id, Kind::Rewarded);
  if (!u.ready || fullScreen_) {
    Trace("rewarded video not shown " + id);
    return;
  }
  u.ready = false;
  Node* v = MakeFullScreen("Test Video", "A sample rewarded video.", true);
  fullScreen_ = v->ref();
  // Tick finishes the video without knowing the placement, so the id is kept here for the reward
  // events. Shown at 12.0 with the default length, the video ends at 17.0.
  rewardedId_ = id;
  rewardedEndsAt_ = world_.time().realtime + std::max(0.0f, rewardedSeconds);
  auto alive = std::weak_ptr<bool>(alive_);
  v->FindDeep("adBody")->GetComponent<Button>()->onClick.Subscribe([this, alive, id] {
    if (!alive.expired()) After(0, [this, id] { rewarded.onClicked.Invoke({id, "", false}); });
  });
  Node* close = v->FindDeep("adCloseBtn");
  close->SetActive(false);  // only once the video has played
  close->GetComponent<Button>()->onClick.Subscribe([this, alive, id] {
    if (!alive.expired()) CloseFullScreen(rewarded.onClosed, id);
  });
  After(0, [this, id] { rewarded.onVideoStart.Invoke({id, "", false}); });
}

void TestAdNetwork::FinishRewardedVideo() {
  // Cleared first so that Tick cannot grant the same reward twice. If the overlay is already gone,
  // no reward is given.
  rewardedEndsAt_ = -1;
  Node* v = fullScreen_.Get();
  if (!v) return;
  if (Node* c = v->FindDeep("adCountdown"))
    if (auto* label = c->GetComponent<Label>()) label->text = "Reward earned!";
  if (Node* close = v->FindDeep("adCloseBtn")) close->SetActive(true);
  world_.MarkDirty();
  // A copy of the id, so a listener that starts another video cannot alter the event passed to the
  // next signal. Tick is the caller, so both signals are raised directly.
  AdEvent e{rewardedId_, "", false};
  Trace("reward " + rewardedId_);
  rewarded.onVideoEnd.Invoke(e);
  rewarded.onReward.Invoke(e);
}

// ---------------------------------------------------------------- banners

void TestAdNetwork::LoadBanner(const std::string& id, const Extras& extras) {
  Unit& u = UnitOf(id, Kind::Banner);
  u.width = ExtraInt(extras, kBannerWidth, kDefaultBannerWidth);
  u.height = ExtraInt(extras, kBannerHeight, kDefaultBannerHeight);
  StartLoad(id, Kind::Banner, banner.onLoaded, banner.onLoadFailed);
}

void TestAdNetwork::ShowBanner(const std::string& id, const PixelRect& rect) {
  Unit& u = UnitOf(id, Kind::Banner);
  if (!u.ready) {
    Trace("banner not ready " + id);
    return;
  }
  // Stored only after the ready check, so a refused call leaves the previous rectangle in force.
  u.rect = rect;
  u.hasRect = true;
  ShowBanner(id);
}

void TestAdNetwork::ShowBanner(const std::string& id) {
  Unit& u = UnitOf(id, Kind::Banner);
  // Needs a fill and a rectangle from an earlier call with one; otherwise it returns quietly.
  if (!u.ready || !u.hasRect) return;
  Node* v = u.view.Get();
  if (!v) {
    v = MakeBannerView(id, u.rect);
    u.view = v->ref();
  } else {
    PlaceBanner(v, u.rect);
    v->SetActive(true);
  }
  u.nextRefresh = world_.time().realtime + bannerRefreshSeconds;
  // One impression per fill from showing: hiding and showing the same banner again does not add
  // another.
  if (!u.impressed) {
    u.impressed = true;
    After(0, [this, id] { banner.onImpression.Invoke({id, "", false}); });
  }
}

void TestAdNetwork::HideBanner(const std::string& id) {
  auto it = units_.find(id);
  if (it == units_.end()) return;
  // Only the view is switched off; the fill, rectangle and node stay, so ShowBanner by id alone
  // brings it back.
  if (Node* v = it->second.view.Get()) v->SetActive(false);
}

void TestAdNetwork::DestroyBanner(const std::string& id) {
  auto it = units_.find(id);
  if (it == units_.end()) return;
  Unit& u = it->second;
  if (Node* v = u.view.Get()) v->Destroy();
  u.view = NodeRef();
  u.ready = u.loading = u.hasRect = u.impressed = false;
  // The unit stays in the map to carry this number. A load made at generation 0, then a destroy
  // and a new load at 1, leaves two timers: the first sees 0 against 1 and drops out, so it cannot
  // complete the second request early.
  ++u.generation;
  Trace("banner destroyed " + id);
}

}  // namespace testads
