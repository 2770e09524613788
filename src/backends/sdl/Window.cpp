#include "backends/sdl/Window.h"
#include "backends/sdl/KeyMap.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

#include "art/AppIcon.h"
#include "backends/sdl/FrameClock.h"
#include "backends/sdl/FramePainter.h"
#include "backends/sdl/QuitSignal.h"
#include "backends/sdl/Renderer.h"
#include "engine/Log.h"
#include "engine/Presentation.h"

namespace backends::sdl {

using namespace engine;
namespace {

constexpr double kIdleWait = 1.0;  // nothing live: every wake source (input, routines) is known, so rarely
constexpr double kRoutineWait = 0.1;  // timed routines live, next wake unknown
// A new screen's pictures: painted for this long a frame, shown after at most so many frames.
constexpr double kPaintAheadSeconds = 0.008;
// A frame's own work plus painting ahead stays within this (a band may run over by ~3 ms).
constexpr double kFrameBudget = 0.011;
constexpr int kMaxHeldFrames = 12;
constexpr int kMaxAheadFrames = 60;
constexpr float kWheelStepPixels = 80;  // one notch of the wheel

// How long the routines may sleep. Uses the scheduler's own answer when it offers one.
template <class S>
double RoutineSleep(const S& routines) {
  if (routines.live() == 0) return kIdleWait;
  if constexpr (requires { routines.SecondsUntilNextWake(); })
    return std::clamp(static_cast<double>(routines.SecondsUntilNextWake()), 0.0, kIdleWait);
  else
    return kRoutineWait;
}

// An SDL renderer that goes with its owner.
struct OwnedRenderer {
  SDL_Renderer* r = nullptr;
  ~OwnedRenderer() {
    if (r) SDL_DestroyRenderer(r);
  }
};

class Loop {
 public:
  // Takes `sr`. `onSurface`: it is a software renderer of the window's own surface, so a
  // frame may repaint and update only what changed.
  Loop(World& w, SDL_Window* win, SDL_Renderer* sr, bool onSurface)
      : world_(w), window_(win), onSurface_(onSurface), target_{sr}, renderer_(sr) {
    renderer_.SetDrafts(true);
  }
  int Run(const WindowOptions& o);

 private:
  void Handle(const SDL_Event& e);
  Vec2 MouseToScreen(int x, int y) const;
  void Resized(bool newSurface);
  void ReplaceSurface();
  void Show(const DrawList& list, bool whole);
  int FingerPointer(SDL_FingerID f, bool create);
  void RightButton(bool down, Vec2 at);

  World& world_;
  std::function<void(bool)> onFocus_;
  std::function<void(int, int)> onResized_;
  SDL_Window* window_;
  bool onSurface_;
  OwnedRenderer target_;  // before renderer_: its textures go first
  Renderer renderer_;
  FramePainter painter_{renderer_};
  int pw_ = 1, ph_ = 1;
  bool forceRender_ = true, inputSeen_ = false, urgentInput_ = false, mouseHeld_ = false;
  std::map<SDL_FingerID, int> fingers_;
  std::optional<Vec2> rightPress_;
};

// A right click is a press and a release close together, as a tap is.
void Loop::RightButton(bool down, Vec2 at) {
  inputSeen_ = urgentInput_ = true;
  if (down) {
    rightPress_ = at;
    return;
  }
  if (rightPress_ && (at - *rightPress_).Length() < world_.dragThresholdPixels) world_.QueueSecondaryClick(at);
  rightPress_.reset();
}

void Loop::Resized(bool newSurface) {
  if (newSurface && onSurface_) ReplaceSurface();
  if (target_.r) SDL_GetRendererOutputSize(target_.r, &pw_, &ph_);
  world_.SetScreenSize(std::max(pw_, 1), std::max(ph_, 1));
  forceRender_ = true;
}

void Loop::ReplaceSurface() {
  // A resize frees the window's surface: the renderer on it and its textures go too.
  renderer_.Retarget(nullptr);
  SDL_DestroyRenderer(target_.r);
  target_.r = nullptr;
  if (SDL_Surface* s = SDL_GetWindowSurface(window_)) target_.r = SDL_CreateSoftwareRenderer(s);
  if (!target_.r) {
    Log::Error(std::string("(Window) cannot draw on the window surface: ") + SDL_GetError());
    onSurface_ = false;  // SDL's own window renderer then, presenting whole frames
    target_.r = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!target_.r) world_.quitRequested = true;
  }
  renderer_.Retarget(target_.r);
  painter_.Invalidate();
}

void Loop::Show(const DrawList& list, bool whole) {
  if (!target_.r) return;
  if (!onSurface_) {
    renderer_.Render(list);
    SDL_RenderPresent(target_.r);
    return;
  }
  const auto& rects = painter_.Paint(list, whole);
  if (rects.empty()) return;
  SDL_RenderFlush(target_.r);
  if (SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size())) != 0) {
    // The surface went stale without a size event: take the new one and draw it whole.
    Log::Error(std::string("(Window) cannot update the window: ") + SDL_GetError());
    Resized(true);
  }
}

Vec2 Loop::MouseToScreen(int x, int y) const {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  float sx = static_cast<float>(pw_) / std::max(ww, 1), sy = static_cast<float>(ph_) / std::max(wh, 1);
  return {x * sx, ph_ - y * sy};  // screen coordinates grow upward
}

int Loop::FingerPointer(SDL_FingerID f, bool create) {
  if (auto it = fingers_.find(f); it != fingers_.end()) return it->second;
  if (!create) return -1;
  int id = 1;
  for (bool taken = true; taken; ++id) {
    taken = std::any_of(fingers_.begin(), fingers_.end(), [&](auto& kv) { return kv.second == id; });
    if (!taken) break;
  }
  fingers_[f] = id;
  return id;
}

void Loop::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: world_.quitRequested = true; break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Resized(true);
      else if (e.window.event == SDL_WINDOWEVENT_RESIZED) {
        Resized(false);
        if (onResized_) onResized_(e.window.data1, e.window.data2);
      }
      else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) forceRender_ = true;
      else if (e.window.event == SDL_WINDOWEVENT_CLOSE) world_.quitRequested = true;
      else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        bool focused = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
        if (onFocus_) world_.Post([this, focused] { onFocus_(focused); });
      }
      break;
    case SDL_KEYDOWN:
      if (auto k = KeyFromSdl(e.key.keysym)) world_.QueueKey(*k);
      inputSeen_ = urgentInput_ = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches arrive as finger events; SDL's mouse copies of them are dropped.
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      if (e.button.button == SDL_BUTTON_RIGHT) {
        RightButton(e.type == SDL_MOUSEBUTTONDOWN, MouseToScreen(e.button.x, e.button.y));
        break;
      }
      if (e.button.button != SDL_BUTTON_LEFT) break;
      mouseHeld_ = e.type == SDL_MOUSEBUTTONDOWN;
      world_.QueuePointer({mouseHeld_ ? RawPointer::Kind::Down : RawPointer::Kind::Up, 0, MouseToScreen(e.button.x, e.button.y)});
      inputSeen_ = urgentInput_ = true;
      break;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      int x = 0, y = 0;
      SDL_GetMouseState(&x, &y);
      const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
      world_.QueueScroll(MouseToScreen(x, y), Vec2{e.wheel.preciseX, e.wheel.preciseY} * (flip * kWheelStepPixels));
      inputSeen_ = true;
      break;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseHeld_) break;
      world_.QueuePointer({RawPointer::Kind::Move, 0, MouseToScreen(e.motion.x, e.motion.y)});
      inputSeen_ = true;
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      int id = FingerPointer(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (id < 0) break;
      Vec2 p{e.tfinger.x * pw_, (1 - e.tfinger.y) * ph_};
      auto kind = e.type == SDL_FINGERDOWN ? RawPointer::Kind::Down
                  : e.type == SDL_FINGERUP ? RawPointer::Kind::Up : RawPointer::Kind::Move;
      world_.QueuePointer({kind, id, p});
      if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
      inputSeen_ = true;
      urgentInput_ = urgentInput_ || kind != RawPointer::Kind::Move;
      break;
    }
    default: break;
  }
}

int Loop::Run(const WindowOptions& o) {
  onFocus_ = o.onFocus;
  onResized_ = o.onResized;
  if (!o.textLanguage.empty()) renderer_.SetTextLanguage(o.textLanguage);
  Resized(false);
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  auto now = [&] { return SDL_GetPerformanceCounter() / freq; };
  double last = now(), deadline = last;  // when the next frame may start
  const double start = last;
  uint64_t lastHash = 0, lastVersion = 0, lastLoads = world_.sceneLoads();
  bool active = true;
  double plannedWait = 0;
  int held = 0;  // frames a new scene has waited for its pictures
  bool newScreen = false;  // its first frame is still to come
  const DrawList* ahead = nullptr;  // the next screen whose pictures are painted in spare time
  bool askAhead = true;             // ask for it (again) before the next spare slice
  int aheadFrames = 0;              // frames spent on it: one that never completes is given up
  double aheadSize = 0;
  int64_t drawn = 0, steps = 0;
  for (int64_t frame = 0; !world_.quitRequested && (o.maxFrames <= 0 || frame < o.maxFrames) &&
                         (o.maxSeconds <= 0 || now() - start < o.maxSeconds);
       ++frame) {
    // Sleep in the event queue until the next frame is due. Input wakes an idle loop at once,
    // and a press or release any loop: a tap is answered by the next frame, not the one after.
    SDL_Event e;
    bool early = false;
    for (double t = now(); t < deadline; t = now()) {
      const double left = deadline - t;
      if (left < 0.0005) break;  // closer than a wake's own latency
      int ms = std::max(static_cast<int>(left * 1000.0), 1);
      if (!SDL_WaitEventTimeout(&e, ms)) continue;
      Handle(e);
      if (world_.quitRequested) break;  // a quit (SIGTERM too) ends at once
      if (inputSeen_ && (!active || urgentInput_)) {
        early = true;
        break;
      }
    }
    while (SDL_PollEvent(&e)) Handle(e);
    // An idle loop woken by its own timer (a clock's tick, a timed routine): what changes in
    // this frame is drawn in it, and no frame follows unless something else moves.
    const bool timerWake = !active && !early && !inputSeen_;

    double t = now();
    // A long stall (a dragged window, a suspended machine) must not jump the game far ahead,
    // but a planned idle sleep counts in full so timers keep their pace.
    float dt = static_cast<float>(std::clamp(t - last, 0.0, std::max(0.1, plannedWait + 0.05)));
    last = t;
    world_.Step(dt);
    ++steps;
    // A quit signal during the step: this frame draws nothing more.
    if (QuitSignalled()) world_.quitRequested = true;
    if (world_.quitRequested) break;
    // A scene built in this step has not started yet: its counters and texts still hold the
    // builder's placeholders. Its components start at once, with no time passing, so that
    // this frame shows what they set; its pictures are painted in what is left of the frame,
    // and only when they do not fit does it wait for them, a slice each frame.
    bool fresh = world_.sceneLoads() != lastLoads;
    bool changed = false, show = true;
    auto spare = [&](double most) { return std::min(most, kFrameBudget - (now() - t)); };
    if (fresh) {
      for (int again = 0; again < 2 && world_.sceneLoads() != lastLoads; ++again) {
        lastLoads = world_.sceneLoads();
        world_.Step(0);
      }
      lastLoads = world_.sceneLoads();
      if (QuitSignalled()) world_.quitRequested = true;
      if (world_.quitRequested) break;
      askAhead = true;  // the screens reachable from here may be new ones
      newScreen = true;
      // The screen left behind is gone: its pictures go before the new ones are painted, so
      // memory never holds both.
      const DrawList list = world_.CollectDrawList();
      renderer_.KeepOnly(list);
      held = renderer_.PaintAhead(list, std::max(spare(kFrameBudget), 0.001)) ? 0 : 1;
      show = held == 0;
    } else if (held > 0) {
      show = false;
      if (renderer_.PaintAhead(world_.CollectDrawList(), std::max(spare(kPaintAheadSeconds), 0.001)) || ++held > kMaxHeldFrames)
        held = 0, show = true;
    }
    if (show) {
      DrawList list = world_.CollectDrawList();
      Fnv lang;
      lang.Str(renderer_.text().language());
      uint64_t h = HashDrawList(list) ^ lang.h;
      changed = h != lastHash || forceRender_;
      if (changed) {
        bool whole = forceRender_;
        forceRender_ = false;
        Show(list, whole);  // may ask for the next frame whole again
        if (newScreen) renderer_.KeepOnly(list), newScreen = false;
        if (o.onDrawn) o.onDrawn(list);
        lastHash = h;
        ++drawn;
      }
    }
    // Spare time of the frame: first the bands of drafted sprites, then the pictures of the
    // screens the player can reach next.
    if (const double area = static_cast<double>(pw_) * ph_; area != aheadSize) aheadSize = area, askAhead = true;
    if (held == 0 && spare(kPaintAheadSeconds) > 0.001) {
      if (renderer_.painting()) {
        if (renderer_.ContinuePainting(spare(kPaintAheadSeconds))) forceRender_ = true;
      } else if (o.aheadScreen) {
        if (askAhead) ahead = o.aheadScreen(false), askAhead = false, aheadFrames = 0;
        if (ahead && (renderer_.PaintAhead(*ahead, spare(kPaintAheadSeconds)) || ++aheadFrames > kMaxAheadFrames)) {
          ahead = o.aheadScreen(true);
          aheadFrames = 0;
        }
      }
    }
    const bool painting = renderer_.painting() || forceRender_ || ahead || (askAhead && o.aheadScreen);
    bool versionMoved = world_.version() != lastVersion;
    lastVersion = world_.version();
    active = ((changed || versionMoved) && !timerWake) || !show || painting || inputSeen_ || mouseHeld_ || !fingers_.empty() || world_.tweens().live() > 0;
    inputSeen_ = urgentInput_ = false;
    int fps = std::max(world_.time().targetFrameRate, 1);
    // Frames start at most at the target rate (a vsync'd present has usually waited already).
    if (world_.HasPendingWork()) active = true;
    // Frames start at most at the target rate, even when a routine waits for the next frame.
    // A little early only where a vsync'd present waits for the display; the software path
    // never waits, so it would otherwise run above the target rate.
    const bool presentWaits = o.vsync && !o.softwareRenderer;
    const double frameGap = 1.0 / fps - (presentWaits ? 0.002 : 0.0);
    if (active) {
      deadline = NextFrameDue(deadline, t, now(), frameGap, early);
      plannedWait = frameGap;
    } else {
      renderer_.ReleaseScratch();  // a still screen keeps no painting buffers
      plannedWait = std::max(frameGap, RoutineSleep(world_.routines()));
      deadline = t + plannedWait;
    }
    if (o.afterFrame) o.afterFrame(t);
  }
  Log::Info("(Window) " + std::to_string(steps) + " frames stepped, " + std::to_string(drawn) + " drawn");
  if (o.stats) *o.stats = {steps, drawn};
  return 0;
}

}  // namespace

namespace {
// The app's icon in the title bar and the task switcher, painted as the installed icons are.
void SetWindowIcon(SDL_Window* win) {
  constexpr int kSize = 64;
  std::vector<uint32_t> argb = art::PaintAppIcon(kSize);
  if (SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(argb.data(), kSize, kSize, 32, kSize * 4, SDL_PIXELFORMAT_ARGB8888)) {
    SDL_SetWindowIcon(win, icon);
    SDL_FreeSurface(icon);
  }
}

constexpr const char* kNoDisplay = "cannot open a window: no display; use --headless --script FILE for automation";
bool Set(const char* name) {
  const char* v = SDL_getenv(name);
  return v && *v;
}
}  // namespace

int RunWindow(World& world, const WindowOptions& o) {
  bool inited = SDL_WasInit(SDL_INIT_VIDEO) != 0;
  // With no display SDL would fall back to drivers that show nothing: a game nobody can see.
  // A driver named in SDL_VIDEODRIVER is the caller's choice and is taken as it is.
  const bool guard = o.requireDisplay && !Set("SDL_VIDEODRIVER") && !inited;
  if (guard) {
    if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) {
      Log::Error(kNoDisplay);
      return 1;
    }
    if (!Set("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  }
  if (!inited && SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    if (guard) {
      Log::Info(std::string("(Window) video: ") + SDL_GetError());
      Log::Error(kNoDisplay);
    } else {
      Log::Error(std::string("(Window) cannot start video: ") + SDL_GetError());
    }
    return 1;
  }
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  WatchQuitSignals();  // after SDL's own handlers, which it passes signals on to
  if (guard) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
      Log::Error(kNoDisplay);
      SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
      return 1;
    }
  }
  int width = o.width, height = o.height;
  SDL_Rect usable;
  if (o.fitToDisplay && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    // Leave room for the window's own title bar and keep the shape.
    double k = std::min({1.0, usable.w * 0.95 / width, usable.h * 0.92 / height});
    width = std::max(1, static_cast<int>(width * k));
    height = std::max(1, static_cast<int>(height * k));
  }
  // The software path must not present through a GL context: loading the GL driver alone
  // costs tens of megabytes.
  if (o.softwareRenderer) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Window* win = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!win) {
    Log::Error(std::string("(Window) cannot open a window: ") + SDL_GetError());
    if (!inited) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return 1;
  }
  SetWindowIcon(win);
  SDL_Renderer* r = nullptr;
  bool onSurface = false;
  if (o.softwareRenderer) {
    // Drawing straight on the window's own surface lets a frame send only what changed.
    if (SDL_Surface* s = SDL_GetWindowSurface(win)) r = SDL_CreateSoftwareRenderer(s);
    onSurface = r != nullptr;
  }
  Uint32 flags = (o.softwareRenderer ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED) |
                 (o.vsync && !o.softwareRenderer ? SDL_RENDERER_PRESENTVSYNC : 0);
  if (!r) r = SDL_CreateRenderer(win, -1, flags);
  if (!r) r = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
  int code = 1;
  if (r && o.beforeLoop && !o.beforeLoop()) {
    SDL_DestroyRenderer(r);
    code = 2;
  } else if (r) {
    Loop loop(world, win, r, onSurface);
    code = loop.Run(o);
  } else {
    Log::Error(std::string("(Window) cannot draw: ") + SDL_GetError());
  }
  SDL_DestroyWindow(win);
  if (!inited) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  return code;
}

}  // namespace backends::sdl
