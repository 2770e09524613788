#pragma once
// The game on a web page: the same app wiring as the desktop with the browser's platform
// objects, a frame loop driven by requestAnimationFrame that sleeps like the desktop's, and
// the automation driver run against the live game.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppHost.h"
#include "app/driver/ScriptText.h"
#include "backends/web/CanvasRenderer.h"
#include "backends/web/WebAudio.h"
#include "backends/web/WebDevice.h"
#include "core/AccessTree.h"

namespace app::web {

class WebApp;

// A driver script played over real frames of the page.
class ScriptRun {
 public:
  // Parses `text`; false (and `error`) when a line cannot be understood.
  bool Start(int token, const std::string& text, std::string& error);
  bool running() const { return token_ != 0; }
  // Runs commands until one needs frames. Called before each frame's step.
  void BeforeFrame(WebApp& app, double nowMs);
  // Counts the frame just stepped; finishes the run when every command is done.
  void AfterFrame(WebApp& app);

 private:
  using Line = driver::ScriptLine;
  int Do(WebApp& app, const std::vector<std::string>& a);
  int Fail(const std::string& what);
  int Error(const std::string& what);
  void Finish(int code);

  int token_ = 0;
  std::vector<Line> lines_;
  size_t next_ = 0;
  int line_ = 0;
  int framesLeft_ = 0;
  double waitUntilMs_ = -1;
  double httpUntilMs_ = -1;  // wait-http: until nothing is in flight, or this page time
  std::string httpSeconds_;
  std::optional<uint64_t> seed_;  // for the next launch
  std::ostringstream out_;
};

class WebApp {
 public:
  WebApp();
  // Makes a fresh game on the same stores (page start and the driver's `launch`). With
  // `drawFirst` the next frame only draws the built screen and the game's first frame runs
  // in the frame after it, so the page shows something before the rest of the start.
  bool Launch(std::optional<uint64_t> seed = std::nullopt, bool drawFirst = false);
  // The page's first launch (drawn first), made by the next call of Frame.
  void LaunchAtFirstFrame() { launchDue_ = true; }
  // One frame at the page clock `nowMs`. Returns how long the page may wait before the next
  // one: 0 for the next animation frame, milliseconds to sleep, or -1 to be called again at
  // once in a task of its own (the first frame's pictures, painted in slices).
  double Frame(double nowMs);

  // Input and page events, in canvas backing pixels from the top-left.
  void Pointer(int kind, int id, float x, float y);
  void Back();
  // A key by the driver's name for it ("left", "shift+tab", "f" …); unknown names are dropped.
  void Key(const std::string& name);
  // The mouse's right click and wheel, in page pixels from the top-left.
  void SecondaryClick(float x, float y);
  void Scroll(float x, float y, float dx, float dy);
  void Resize(int width, int height);
  // The page shown or hidden (visibilitychange, pagehide): hidden, the game holds.
  void Focus(bool focused);
  bool hidden() const { return hidden_; }
  // The insets from CSS env(safe-area-inset-*), or the driver's `safe-area` (which then stands).
  void SafeArea(float top, float bottom, float left, float right, bool fromDriver = false);
  void RunScript(int token, const std::string& text);
  // The device language from now on (the page's ?lang= or the driver's device-language).
  void SetLanguage(std::string name) {
    language_ = name;
    if (device_) device_->SetLanguage(std::move(name));
  }

  bool launched() const { return host_ != nullptr; }
  engine::World& world() { return host_->world(); }
  AppHost& host() { return *host_; }
  backends::web::WebDevice& device() { return *device_; }
  backends::web::CanvasRenderer& renderer() { return renderer_; }
  struct Safe {
    float top = 0, bottom = 0, left = 0, right = 0;
  };
  const Safe& safeArea() const { return safe_; }
  int64_t stepped() const { return stepped_; }
  // A frame waits to be shown: a new scene not started yet, or pictures still painting.
  bool held() const { return launchDue_ || drawOnly_ || opening_ || renderer_.holding(); }
  // The page asks for a repaint (a lost canvas, a language of the fonts).
  void ForceRedraw() { force_ = true; }
  // A screen reader's press of the mirror's button `id`, and the browser's focus on it.
  void PressNode(engine::NodeId id);
  void FocusNode(engine::NodeId id);
  // A repaint from nothing: every picture painted again (the canvas lost its content).
  void RepaintFresh() {
    renderer_.DropAll();
    force_ = true;
  }

 private:
  // Draws the frame if it changed, painting new pictures only until `deadlineMs`; false when
  // it was held for pictures still to paint (the canvas keeps the last frame).
  bool Draw(double deadlineMs = backends::web::CanvasRenderer::kNoDeadline);
  void MakeClips();
  // Whether this frame may draw: not in the step that built a scene, nor in the next, which
  // starts its components (until then its counters and texts hold the builder's placeholders).
  bool Opened();
  // The page's accessible mirror, read again when the screen changed; returns how long it
  // may wait before the next read is due (ms), or -1 when none is.
  double Mirror(double nowMs, bool changed);
  std::unique_ptr<AppHost> host_;
  backends::web::WebDevice* device_ = nullptr;
  backends::web::CanvasRenderer renderer_;
  ScriptRun script_;
  std::map<int, int> fingers_;  // page pointer id -> engine pointer id
  std::string language_;
  Safe safe_;
  int width_ = 1080, height_ = 1920;
  double last_ = -1, plannedWait_ = 0;
  uint64_t lastHash_ = 0, lastVersion_ = 0;
  int64_t stepped_ = 0;
  bool force_ = true, inputSeen_ = false, safeFromDriver_ = false;
  bool hidden_ = false;  // the page is not visible: no frames run
  bool drawOnly_ = false, launchStepDue_ = false, picturesDone_ = false, launchDue_ = false;
  bool opening_ = false;  // a scene built in the last step: it starts in this one
  uint64_t lastLoads_ = 0;
  int heldFrames_ = 0;  // frames drawn late for pictures still painting
  screenreader::Reader reader_;
  std::string mirrored_;  // the last snapshot the page has
  double readAtMs_ = -1e9;
  bool readDue_ = true, readNow_ = false;
  bool persistAsked_ = false;  // the browser was asked to keep the storage
  backends::web::LazyClips clips_;  // one set per page, kept across launches
};

}  // namespace app::web
