// A small scene of engine parts only, for the automation driver's own scenarios.
#include "app/Sandbox.h"

#include "core/SceneNames.h"
#include "ui/Kit.h"

#include "engine/Presentation.h"
#include "engine/Store.h"
#include "engine/World.h"

namespace app {
namespace {

// Counts taps and seconds and toggles a panel. The scene builder fills the three pointers after
// adding the component; they must be set before Start, which writes to the count label.
class SandboxControl : public engine::Component {
 public:
  engine::Label* count = nullptr;
  engine::Label* seconds = nullptr;
  engine::Node* panel = nullptr;
  int taps = 0;

 protected:
  void Start() override {
    taps = engine::PlayerPrefs::GetInt("sandboxTaps", 0);
    count->text = std::to_string(taps);
    StartCoroutine(CountSeconds());
  }
  void Update() override {
    // Flips the panel's own active flag, so one back press shows it and the next hides it.
    if (world().input().backPressed()) panel->SetActive(!panel->activeSelf());
  }

 public:
  void OnTap() {
    ++taps;
    // Stored on every tap, so Start can continue the count from the same preferences.
    engine::PlayerPrefs::SetInt("sandboxTaps", taps);
    count->text = std::to_string(taps);
  }

 private:
  engine::Routine CountSeconds() {
    for (int s = 1;; ++s) {
      // The wait comes first, so the label keeps its initial 0 for one second and then shows 1;
      // the loop itself has no end.
      co_await engine::Wait(1);
      seconds->text = std::to_string(s);
    }
  }
};

engine::Label* AddLabel(engine::Node* parent, const char* name, engine::Vec2 pos, const std::string& text) {
  return kit::Label(parent, name, {.pos = pos, .size = {600, 120}}, text,
                    {.size = 64, .color = engine::Color::White(), .shrink = false});
}

}  // namespace

void RegisterSandboxScene() {
  engine::Scenes::Register(scenes::kSandbox, [](engine::World& w) {
    engine::Node* canvas = w.CreateNode("Canvas");
    canvas->size = w.canvasSize();
    auto* ctl = canvas->AddComponent<SandboxControl>();
    auto* btn = kit::Button(canvas, "SandboxButton", {.size = {500, 160}}, {.sprite = "button/green"});
    btn->onClick.Subscribe([ctl] { ctl->OnTap(); });
    AddLabel(btn->node(), "Text", {0, 0}, "Tap");
    ctl->count = AddLabel(canvas, "SandboxCount", {0, 300}, "0");
    ctl->seconds = AddLabel(canvas, "SandboxSeconds", {0, 500}, "0");
    ctl->panel = kit::Image(canvas, "SandboxPanel", {.pos = {0, -400}, .size = {800, 400}}, {.sprite = "panel", .touchable = true})
                     ->node();
    // Hidden at the start, so the first back press opens it.
    ctl->panel->SetActive(false);
  });
}

}  // namespace app
