#pragma once
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"
#include "engine/DateTime.h"
#include "engine/Files.h"
#include "engine/Draw.h"
#include "engine/Input.h"
#include "engine/KeyFocus.h"
#include "engine/KeyInput.h"
#include "engine/Node.h"
#include "engine/Platform.h"
#include "engine/Routine.h"
#include "engine/TextMeasure.h"
#include "engine/Tween.h"

namespace engine {

class World;
using SceneBuilder = std::function<void(World&)>;

// Scene builders by name, registered once at start.
class Scenes {
 public:
  static void Register(std::string name, SceneBuilder builder);
  static const SceneBuilder* Find(std::string_view name);
  static std::vector<std::string> Names();
};

// A template for nodes: a name and a builder that fills a fresh node.
struct Prefab {
  std::string name;
  std::function<void(Node&)> build;
};

// An asynchronous scene load. Loading itself is instant here: progress reads 0.9 (loaded,
// waiting) until activation is allowed; the scene replaces the old one at the end of that
// frame, then progress is 1 and isDone true.
struct AsyncLoad {
  std::string scene;
  float progress = 0.9f;
  bool allowSceneActivation = true;
  bool isDone = false;
};
using AsyncLoadRef = std::shared_ptr<AsyncLoad>;

struct RoutineEntry {
  RoutineId id = 0;
  NodeId host = 0;
  Routine::Handle h{};
  RoutineEntry* parent = nullptr;
  RoutineEntry* child = nullptr;
  bool dead = false;
  bool finished = false;
};

class RoutineScheduler {
 public:
  explicit RoutineScheduler(World& w) : world_(w) {}
  ~RoutineScheduler();
  RoutineId Start(NodeId host, Routine r);
  void Stop(RoutineId id);
  void StopHost(NodeId host);
  void Run();
  size_t live() const;
  // Real seconds until some routine may go on: 0 when one waits for the next frame or a
  // condition; large when all wait on held game time or children.
  double SecondsUntilNextWake() const;
  World& world() const { return world_; }

  // Used by the awaitables.
  void StartChild(RoutineEntry* parent, Routine::Handle child, bool& finishedAtOnce);

 private:
  void Resume(RoutineEntry& e);
  void Finish(RoutineEntry& e);
  void Sweep();
  World& world_;
  std::vector<std::unique_ptr<RoutineEntry>> entries_;
  std::deque<RoutineEntry*> readyParents_;
  RoutineId next_ = 1;
  int running_ = 0;
};

struct TimeState {
  double time = 0;          // game time, scaled
  double realtime = 0;      // real time since start
  float deltaTime = 0;      // scaled
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  int64_t frameCount = 0;
  int targetFrameRate = 60;
};

// Stand-ins used when the app binds nothing: silent, offline, English.
struct Platform {
  IAudio* audio = nullptr;
  IHaptics* haptics = nullptr;
  IDevice* device = nullptr;
  IHttp* http = nullptr;
  IFiles* files = nullptr;  // the data folder
  class IVideo* video = nullptr;
  class IPush* push = nullptr;
  // Lays text out as the renderer will; absent where the backend cannot measure.
  ITextMeasure* text = nullptr;
  // The test ad network fills its requests (the driver's "ads fill|nofill").
  bool adsFill = true;
  // Seconds the test ad network takes to fill a request.
  float adsFillDelay = 1.0f;
};

// The node tree, its frame loop and the engine services.
class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  // The world that static helpers act on (the newest live one).
  static World* Current();

  // ---- time
  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }
  float timeScale() const { return time_.timeScale; }
  void SetTimeScale(float s) { time_.timeScale = s < 0 ? 0 : s; }
  void SetTargetFrameRate(int fps) { time_.targetFrameRate = fps; }
  // The local wall clock: the start value plus real time elapsed.
  DateTime Now() const;
  void SetClockStart(DateTime t) { clockStart_ = t; }
  // The desktop reads the machine's clock instead, so pauses and sleeps do not skew it.
  void UseSystemClock(bool on) { systemClock_ = on; }
  // Work queued for the next frame (posted tasks, due destructions, a scene to load).
  bool HasPendingWork() const;

  // ---- screen: pixels; the canvas is the 1080 x 1920 (portrait) or 1920 x 1080 (landscape)
  // reference scaled to fit, and widened or heightened to fill the screen.
  void SetScreenSize(int w, int h);
  Vec2 screenSize() const { return screen_; }
  // The device's safe-area insets in pixels (the notch, rounded corners, the home bar).
  struct SafeArea {
    float top = 0, bottom = 0, left = 0, right = 0;
  };
  void SetSafeArea(SafeArea insets);
  SafeArea safeArea() const { return safeArea_; }
  // Which way the device is held: a landscape screen with its notch on the right is held
  // landscape-right (the insets tell), otherwise landscape-left.
  enum class ScreenOrientation { Portrait, LandscapeLeft, LandscapeRight };
  ScreenOrientation orientation() const;
  Vec2 canvasSize() const { return canvas_; }
  float canvasScale() const { return scale_; }
  bool landscape() const { return screen_.x > screen_.y; }
  Vec2 ScreenToWorld(Vec2 p) const { return p / scale_; }
  Vec2 WorldToScreen(Vec2 p) const { return p * scale_; }

  // ---- nodes
  // The invisible top of the tree: its children are the top-level nodes; it fills the canvas.
  Node& root() { return *root_; }
  const Node& root() const { return *root_; }
  Node* CreateNode(std::string name, Node* parent = nullptr);
  Node* Instantiate(const Prefab& prefab, Node* parent = nullptr);
  Node* FindById(NodeId id) const;
  // The automation path: names joined by '/', matched against the end of a node's full path;
  // the first match in tree order, active ones preferred unless `activeOnly` is false.
  Node* FindPath(std::string_view path, bool activeOnly = true) const;
  std::vector<Node*> NodesInDrawOrder() const;

  // ---- scenes
  void LoadScene(std::string_view name);
  AsyncLoadRef LoadSceneAsync(std::string_view name);
  // Builds the scene now; only for start-up, outside a frame.
  void LoadSceneImmediate(std::string_view name) { DoLoadScene(std::string(name)); }
  const std::string& sceneName() const { return scene_; }
  // Scenes built so far: a frame loop compares it across a step to see a fresh scene, whose
  // components start only in the next step.
  uint64_t sceneLoads() const { return sceneLoads_; }
  // Told after each scene has been built.
  std::function<void(const std::string&)> onSceneLoaded;

  // ---- frame
  // One frame: input, main-thread tasks, Start/Update, routines, tweens, destruction, scene.
  // The tree may change while a frame walks it, by this rule: the walk visits what was there
  // when it began; what is added (nodes, components) first runs in the next frame; what is
  // destroyed goes after the walk (at the frame's end); reordering children changes the next
  // walk's order only; a node switched off is skipped from then on (its OnDisable has run).
  void Step(float dt);
  void Post(std::function<void()> task);  // run at the next frame's start

  // ---- input
  void QueuePointer(RawPointer p) { rawInput_.push_back(p); }
  void QueueBack() { backQueued_ = true; }
  // A key press, dispatched at the next input step: Tab moves the focus ring, Enter and Space
  // press the focused button, the back key goes to the topmost back key, and any other key
  // (or one the ring does not take) to the topmost key handler a finger could reach.
  void QueueKey(KeyEvent k) {
    if (k.code == KeyCode::Back) backQueued_ = true;
    else keys_.push_back(k);
  }
  // The mouse's right click and wheel at a screen point (desktop and page).
  void QueueSecondaryClick(Vec2 screenPoint) { extras_.push_back({false, screenPoint, {}}); }
  void QueueScroll(Vec2 screenPoint, Vec2 delta) { extras_.push_back({true, screenPoint, delta}); }
  // The press a focused button gets, on the button `id` (a screen reader's activation);
  // false when it is not one a finger could press now.
  bool QueuePress(NodeId id);
  KeyFocus& keyFocus() { return focus_; }
  const KeyFocus& keyFocus() const { return focus_; }
  // The pointer a focused button's press uses; it leaves the ring showing.
  static constexpr int kKeyPointer = -1;
  InputState& input() { return input_; }
  // Every raycast target under a screen point, topmost first.
  std::vector<Node*> RaycastAll(Vec2 screenPoint) const;
  // The topmost raycast target under each point (null: none), from one walk of the tree.
  std::vector<Node*> TopmostHits(const std::vector<Vec2>& screenPoints) const;
  float dragThresholdPixels = 10;

  // ---- drawing
  DrawList CollectDrawList() const;
  // Bumped whenever something that draws may have changed; backends skip idle frames.
  uint64_t version() const { return version_; }
  void MarkDirty() { ++version_; }

  RoutineScheduler& routines() { return routines_; }
  TweenManager& tweens() { return tweens_; }
  Platform platform;

  // ---- internal, used by Node and Component
  NodeId Register(Node* n);
  void Unregister(NodeId id);
  void QueueDestroy(Node* n, float delay);
  void OnAttach(Component* c);
  void DeliverActivation(Node* n, bool active);
  void BeginBuild() { ++building_; }
  void EndBuild();
  bool quitRequested = false;

 private:
  void DispatchInput();
  void DispatchPointer(const RawPointer& p);
  void DispatchKey(const KeyEvent& k);
  void DispatchMouseExtras();
  void UpdateComponents();
  void FlushDestroy();
  void DestroyNow(Node* n);
  void DoLoadScene(const std::string& name);
  void Awaken(Component* c);
  friend class ScenePreview;
  bool inert_ = false;  // a preview's world: its components never wake
  void StepAside();     // no longer the current world: the one before it is again

  TimeState time_;
  DateTime clockStart_;
  bool systemClock_ = false;
  Vec2 screen_{1080, 1920}, canvas_{1080, 1920};
  float scale_ = 1;
  std::unique_ptr<Node> root_;
  std::unordered_map<NodeId, Node*> nodes_;
  NodeId nextId_ = 1;
  std::vector<Component*> components_;  // creation order; null once destroyed
  std::vector<Component*> pendingAwake_;
  int building_ = 0;
  std::vector<std::pair<NodeRef, double>> destroyQueue_;  // node, game time due
  std::string scene_;
  uint64_t sceneLoads_ = 0;
  std::string pendingScene_;
  AsyncLoadRef pendingAsync_;
  std::deque<std::function<void()>> posted_;
  std::deque<RawPointer> rawInput_;
  bool backQueued_ = false;
  std::deque<KeyEvent> keys_;
  struct MouseExtra {
    bool scroll;
    Vec2 at, delta;
  };
  std::vector<MouseExtra> extras_;
  KeyFocus focus_;
  SafeArea safeArea_;
  struct PointerState {
    bool down = false;
    Vec2 pos, pressPos;
    NodeRef pressTarget, clickTarget, dragTarget;
    bool dragging = false, clickEligible = false, upSent = false;
  };
  std::map<int, PointerState> pointers_;
  InputState input_;
  RoutineScheduler routines_;
  TweenManager tweens_;
  uint64_t version_ = 1;
  World* previousCurrent_ = nullptr;
};

}  // namespace engine
