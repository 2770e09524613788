#include "app/AppHost.h"
#include "app/Sandbox.h"
#include "engine/World.h"

namespace app {

void RegisterAllScenes() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterSandboxScene();
}

const char* DefaultStartScene() { return engine::Scenes::Find("Loading") ? "Loading" : "Sandbox"; }

}  // namespace app
