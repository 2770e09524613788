#include "app/web/WebApp.h"

#include <emscripten/emscripten.h>

#include <algorithm>

#include "backends/web/FetchHttp.h"
#include "backends/web/PageFiles.h"
#include "backends/web/WebAudio.h"
#include "backends/web/WebMedia.h"
#include "backends/web/WebStore.h"
#include "core/GameData.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/analytics/Analytics.h"
#include "services/AnalyticsUpload.h"
#include "services/GameConfig.h"
#include "services/KV_Ads.h"
#include "services/KV_GameAnalytics.h"
#include "services/KV_PrivacyServices.h"

EM_JS(void, pp_page_console, (int level, const char* text), { Module.ppPage.console(level, UTF8ToString(text)); });
EM_JS(void, pp_page_first_frame, (), { Module.ppPage.firstFrame(); });
EM_JS(void, pp_page_mirror, (const char* json, const char* language), {
  if (Module.ppA11y) Module.ppA11y.update(UTF8ToString(json), UTF8ToString(language));
});
EM_JS(void, pp_page_sound_paused, (int paused), { Module.ppAudio.suspend(!!paused); });

namespace app::web {

namespace {
constexpr double kIdleWait = 1.0;  // nothing live: input wakes the page at once
constexpr double kClipBudgetMs = 3;  // clip synthesis per frame until all are made
constexpr double kBandBudgetMs = 2.5;  // full paints of big pictures per idle frame
constexpr double kMirrorEveryMs = 150;  // a changing screen is read for the mirror at most this often
// New pictures are painted only while a frame's work is under this (a frame that needs more
// is held and goes on in the next); the first frame's slices are shorter, each a task.
constexpr double kFrameWorkMs = 8;
constexpr double kFirstSliceMs = 6;
constexpr double kMinPaintMs = 6;  // what a frame may always spend on new pictures (a bar's next fill, its text)
constexpr int kMaxHeldFrames = 120;
}  // namespace

WebApp::WebApp() {
  // Warnings and errors reach the browser's console, as the desktop's reach the terminal.
  engine::Log::AddSink([](engine::LogLevel level, std::string_view line) {
    if (level == engine::LogLevel::Info) return;
    std::string s(line);
    pp_page_console(level == engine::LogLevel::Error ? 2 : 1, s.c_str());
  });
  engine::Log::SetEcho(false);  // the sink above is the console
}

bool WebApp::Launch(std::optional<uint64_t> seed, bool drawFirst) {
  engine::analytics::Analytics::BindAppender(nullptr);  // it writes into the old game's files
  host_.reset();
  device_ = nullptr;
  // A launch is a fresh process on the same device and stores.
  GameData::ResetToDefaults();
  GameConfig::ResetToDefaults();
  host_ = std::make_unique<AppHost>();
  host_->setup().clips = [this](std::string_view name) { return clips_.Get(name); };
  host_->setup().stepAtLaunch = !drawFirst;
  drawOnly_ = launchStepDue_ = drawFirst;
  auto& w = host_->world();
  auto device = std::make_unique<backends::web::WebDevice>();
  device_ = device.get();
  if (!language_.empty()) device_->SetLanguage(language_);
  host_->SetDevice(std::move(device));
  host_->SetAudio(std::make_unique<backends::web::WebAudio>(&clips_));
  host_->SetHaptics(std::make_unique<backends::web::WebHaptics>());
  host_->SetHttp(std::make_unique<backends::web::FetchHttp>());
  auto stores = backends::web::OpenWebStores();
  if (!stores.persistent)
    engine::Log::Warning("(Store) the browser gives no storage here; progress is kept in memory for this visit");
  host_->UseStores(std::move(stores.prefs), std::move(stores.saveFile), stores.persistent);
  // The data folder (house ads, the analytics queue) is the page's IndexedDB; the browser decodes
  // the pictures.
  auto files = std::make_unique<backends::web::PageFiles>();
  auto* pageFiles = files.get();
  host_->SetFiles(std::move(files));
  host_->SetVideo(std::make_unique<backends::web::WebVideo>(*pageFiles));
  backends::web::BindBrowserDecoder();
  // The analytics events of the visit, one JSON line each, for the uploader to send.
  engine::analytics::Analytics::BindAppender([pageFiles](std::string_view line) {
    pageFiles->Append(AnalyticsUpload::kLogFile, std::string(line) + "\n");
  });
  if (seed) engine::Random::InitState(*seed);
  else host_->setup().freshSeed = true;
  w.UseSystemClock(true);
  w.SetScreenSize(width_, height_);
  w.SetSafeArea({safe_.top, safe_.bottom, safe_.left, safe_.right});
  last_ = -1;
  force_ = true;
  fingers_.clear();
  reader_ = screenreader::Reader();
  readDue_ = true;
  opening_ = false;
  const bool ok = host_->Launch();
  lastLoads_ = world().sceneLoads();  // the start screen is drawn as the launch built it
  return ok;
}

void WebApp::Pointer(int kind, int id, float x, float y) {
  if (!host_) return;
  int pointer = 0;
  if (id >= 0) {  // touches; the mouse is pointer 0
    auto it = fingers_.find(id);
    if (it == fingers_.end()) {
      if (kind != 0) return;  // a move or lift of a touch we never saw start
      int next = 1;
      while (std::any_of(fingers_.begin(), fingers_.end(), [&](auto& kv) { return kv.second == next; })) ++next;
      it = fingers_.emplace(id, next).first;
    }
    pointer = it->second;
    if (kind == 2) fingers_.erase(it);
  }
  using K = engine::RawPointer::Kind;
  K k = kind == 0 ? K::Down : kind == 1 ? K::Move : K::Up;
  world().QueuePointer({k, pointer, {x, static_cast<float>(height_) - y}});  // screen y grows upward
  inputSeen_ = true;
}

void WebApp::Back() {
  if (!host_) return;
  world().QueueBack();
  inputSeen_ = true;
}

void WebApp::Key(const std::string& name) {
  if (!host_) return;
  if (auto k = engine::ParseKeyName(name)) world().QueueKey(*k);
  inputSeen_ = true;
}

void WebApp::PressNode(engine::NodeId id) {
  if (!host_) return;
  world().QueuePress(id);
  inputSeen_ = readNow_ = true;
}

void WebApp::FocusNode(engine::NodeId id) {
  if (!host_) return;
  if (engine::Node* n = world().FindById(id)) world().keyFocus().Focus(world(), *n);
  inputSeen_ = true;
}

double WebApp::Mirror(double nowMs, bool changed) {
  if (changed) readDue_ = true;
  if (!readDue_) return -1;
  // Right after input the answer is read at once; a screen in motion is read a few times a
  // second, and once more when it has come to rest.
  if (!readNow_ && nowMs - readAtMs_ < kMirrorEveryMs) return kMirrorEveryMs - (nowMs - readAtMs_);
  readDue_ = readNow_ = false;
  readAtMs_ = nowMs;
  std::string json = reader_.Read(world()).Json();
  if (json != mirrored_) {
    pp_page_mirror(json.c_str(), renderer_.language().c_str());
    mirrored_ = std::move(json);
  }
  return -1;
}

void WebApp::SecondaryClick(float x, float y) {
  if (!host_) return;
  world().QueueSecondaryClick({x, static_cast<float>(height_) - y});
  inputSeen_ = true;
}

void WebApp::Scroll(float x, float y, float dx, float dy) {
  if (!host_) return;
  world().QueueScroll({x, static_cast<float>(height_) - y}, {dx, dy});
  inputSeen_ = true;
}

void WebApp::Resize(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  renderer_.SetOutputSize(width_, height_);
  if (host_) world().SetScreenSize(width_, height_);
  force_ = true;
}

void WebApp::Focus(bool focused) {
  if (!host_) return;
  if (focused == !hidden_) return;
  hidden_ = !focused;
  // A hidden page is a phone app in the background: no frames (so game time, timers and
  // tweens stand still), no sound, no video. Every change is in the stores already.
  pp_page_sound_paused(hidden_ ? 1 : 0);
  backends::web::PauseVideos(hidden_);
  if (hidden_) {
    // No frame runs until the page shows again: the ads hear it now, and the analytics queue
    // goes out (its request outlives a closed page).
    KV_Ads::NotifyApplicationFocus(false);
    KV_GameAnalytics::UploadNow();
  } else {
    last_ = -1;  // the time away is not played
    world().Post([] { KV_Ads::NotifyApplicationFocus(true); });
  }
  inputSeen_ = true;
}

void WebApp::SafeArea(float top, float bottom, float left, float right, bool fromDriver) {
  if (fromDriver) safeFromDriver_ = true;
  else if (safeFromDriver_) return;  // the driver's insets stand until the page reloads
  safe_ = {top, bottom, left, right};
  if (host_) world().SetSafeArea({top, bottom, left, right});
  force_ = true;
}

void WebApp::RunScript(int token, const std::string& text) {
  std::string error;
  if (!script_.Start(token, text, error)) return;
  inputSeen_ = true;
}

bool WebApp::Draw(double deadlineMs) {
  std::string lang;
  if (engine::Localization::HasTable(engine::Localization::kGameTable))
    lang = engine::Localization::Table(engine::Localization::kGameTable).currentLanguage();
  renderer_.FollowLanguage(lang.empty() ? "English" : lang);
  engine::DrawList list = world().CollectDrawList();
  uint64_t h = backends::web::HashDrawList(list) ^ std::hash<std::string>{}(renderer_.language());
  if (h == lastHash_ && !force_) {
    renderer_.Unhold();  // back to what the canvas shows: nothing waits any more
    heldFrames_ = 0;
    return true;
  }
  const bool first = renderer_.stats().frames == 0;
  if (force_) renderer_.Invalidate();  // the page asked, or pictures changed under their names
  // A screen whose pictures take longer than that waits no more: the rest is painted at once.
  const bool late = renderer_.holding() && ++heldFrames_ > kMaxHeldFrames;
  if (!renderer_.RenderBy(list, late ? backends::web::CanvasRenderer::kNoDeadline : deadlineMs)) return false;
  heldFrames_ = 0;
  lastHash_ = h;
  force_ = false;
  if (first) pp_page_first_frame();
  return true;
}

void WebApp::MakeClips() {
  // A few at a time, not in a frame that paints a waiting screen's pictures; a clip played
  // before its turn is made as it starts (WebAudio::Play), never every clip at once.
  if (clips_.pending() && !opening_ && !renderer_.holding()) clips_.FillSome(kClipBudgetMs);
}

bool WebApp::Opened() {
  if (world().sceneLoads() != lastLoads_) {
    // Built in this step: its components start in the next one, and it draws after that.
    lastLoads_ = world().sceneLoads();
    opening_ = true;
    return false;
  }
  if (!opening_) return true;
  opening_ = false;  // this step started them
  return false;
}

double WebApp::Frame(double nowMs) {
  const double frameStart = emscripten_get_now();
  if (launchDue_) {
    // The page's start, in a task after the runtime's own: each stays short.
    launchDue_ = false;
    Launch(std::nullopt, true);
    return -1;
  }
  if (!host_) return kIdleWait * 1000;
  if (hidden_) return kIdleWait * 1000;
  if (drawOnly_) {
    // The built start screen, drawn before its first frame runs. Its pictures are painted in
    // slices, each in a task of its own (-1: the page calls again at once).
    if (!Draw(frameStart + kFirstSliceMs)) return -1;
    drawOnly_ = false;
    return 0;
  }
  if (launchStepDue_) {
    launchStepDue_ = false;
    world().Step(1.0f / 60);  // the start screen's first frame, as a launch runs it
  }
  MakeClips();
  backends::web::PumpBrowserDecodes();
  if (!persistAsked_ && KV_PrivacyServices::HasConsent()) {
    persistAsked_ = true;
    backends::web::AskPersistentStorage();
  }
  script_.BeforeFrame(*this, nowMs);
  auto& w = world();
  float dt = 1.0f / 60;
  if (last_ >= 0) {
    // A hidden tab or a long stall must not jump the game ahead; a planned sleep counts in full.
    dt = static_cast<float>(std::clamp((nowMs - last_) / 1000.0, 0.0, std::max(0.1, plannedWait_ + 0.05)));
  }
  last_ = nowMs;
  w.Step(dt);
  ++stepped_;
  script_.AfterFrame(*this);
  if (!host_) return 0;  // the script relaunched
  // A frame shows complete: a scene built in a step once its components have set its counters
  // and texts, and any frame once its new pictures are painted, a slice of them each frame.
  // Until then the last one stays on the canvas.
  const bool wasHeld = opening_ || renderer_.holding();
  const bool show = Opened();
  const uint64_t drawnBefore = static_cast<uint64_t>(renderer_.stats().frames);
  const bool held = !show || !Draw(std::max(frameStart + kFrameWorkMs, emscripten_get_now() + kMinPaintMs));
  const bool drew = static_cast<uint64_t>(renderer_.stats().frames) != drawnBefore;
  const bool versionMoved = world().version() != lastVersion_;
  lastVersion_ = world().version();
  bool active = drew || versionMoved || inputSeen_ || !fingers_.empty() || world().tweens().live() > 0 ||
                world().HasPendingWork() || script_.running() || held;
  if (inputSeen_) readNow_ = true;
  // The mirror follows what is shown: a frame that was held is read in the next one.
  double readIn = -1;
  if (held || wasHeld) readDue_ = readNow_ = true;
  else readIn = Mirror(nowMs, drew || versionMoved || inputSeen_);
  inputSeen_ = false;
  double wait = 0;
  if (!active && renderer_.HasDrafts()) {
    // Idle: bands of the big pictures' full paints. Finished ones are shown together once all
    // are (a still screen then redraws once for them, not once for each), or by any redraw before.
    const double start = emscripten_get_now();
    do {
      if (renderer_.PaintDraftBand()) picturesDone_ = true;
    } while (renderer_.HasDrafts() && emscripten_get_now() - start < kBandBudgetMs);
    if (picturesDone_ && !renderer_.HasDrafts()) {
      picturesDone_ = false;
      force_ = true;
    }
  } else if (!active) {
    const auto& routines = world().routines();
    wait = routines.live() == 0 ? kIdleWait
                                : std::clamp(static_cast<double>(routines.SecondsUntilNextWake()), 0.0, kIdleWait);
  }
  if (readIn >= 0) wait = std::min(wait, readIn / 1000);  // the mirror's next read
  if (clips_.pending()) wait = 0;  // the clips go on being made
  plannedWait_ = wait;
  return wait * 1000;
}

}  // namespace app::web
