/*
 * Registers the game's scenes once per process and picks the start scene, which is the loading
 * scene if the registry has it and the sandbox otherwise.
 */
#include "app/AppHost.h"
#include "app/Sandbox.h"
#include "art/Gallery.h"
#include "core/SceneNames.h"
#include "engine/World.h"
#include "games/blockpuzzle/BlockPuzzleScene.h"
#include "games/minesweeper/MinesLevelScene.h"
#include "hub/HubHooks.h"
#include "hub/HubScenes.h"
#include "services/MyAdUi.h"

namespace app {

void RegisterAllScenes() {
  // Set on every launch: tests of the hub alone clear the hooks.
  HubHooks::showMyAd = [](engine::Node* myAdUi) {
    // Attach may give null, in which case no ad is shown.
    if (auto* view = MyAdUi::Attach(myAdUi)) view->ShowMyAd();
  };
  static bool done = false;
  if (done) return;
  done = true;
  RegisterSandboxScene();
  art::RegisterGalleryScene();
  hub::RegisterHubScenes();
  RegisterMinesLevelScene();
  RegisterBlockPuzzleScene();
}

// Reads the registry, so scenes must be registered before the loading scene can be chosen.
const char* DefaultStartScene() { return engine::Scenes::Find(scenes::kLoading) ? scenes::kLoading : scenes::kSandbox; }

}  // namespace app
