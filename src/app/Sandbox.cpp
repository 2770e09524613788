// A small scene of engine parts only, for the automation driver's own scenarios.
#include "app/Sandbox.h"

#include "engine/Presentation.h"
#include "engine/Store.h"
#include "engine/World.h"

namespace app {
namespace {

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
    if (world().input().backPressed()) panel->SetActive(!panel->activeSelf());
  }

 public:
  void OnTap() {
    ++taps;
    engine::PlayerPrefs::SetInt("sandboxTaps", taps);
    count->text = std::to_string(taps);
  }

 private:
  engine::Routine CountSeconds() {
    for (int s = 1;; ++s) {
      co_await engine::Wait(1);
      seconds->text = std::to_string(s);
    }
  }
};

engine::Label* AddLabel(engine::Node* parent, const char* name, engine::Vec3 pos, const std::string& text) {
  engine::Node* n = parent->CreateChild(name);
  n->localPosition = pos;
  n->size = {600, 120};
  return n->AddComponent<engine::Label>(text, 64, engine::Color::White());
}

}  // namespace

void RegisterSandboxScene() {
  engine::Scenes::Register("Sandbox", [](engine::World& w) {
    engine::Node* canvas = w.CreateNode("Canvas");
    canvas->size = w.canvasSize();
    auto* ctl = canvas->AddComponent<SandboxControl>();
    engine::Node* btn = canvas->CreateChild("SandboxButton");
    btn->size = {500, 160};
    btn->AddComponent<engine::Image>("button/green");
    btn->AddComponent<engine::Button>()->onClick.Subscribe([ctl] { ctl->OnTap(); });
    AddLabel(btn, "Text", {0, 0, 0}, "Tap");
    ctl->count = AddLabel(canvas, "SandboxCount", {0, 300, 0}, "0");
    ctl->seconds = AddLabel(canvas, "SandboxSeconds", {0, 500, 0}, "0");
    ctl->panel = canvas->CreateChild("SandboxPanel");
    ctl->panel->size = {800, 400};
    ctl->panel->localPosition = {0, -400, 0};
    ctl->panel->AddComponent<engine::Image>("panel");
    ctl->panel->SetActive(false);
  });
}

}  // namespace app
