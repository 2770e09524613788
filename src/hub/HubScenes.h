#pragma once
#include "core/SceneNames.h"
#include "engine/World.h"

// The loading scene ("Loading", first at launch) and the hub ("Home").
namespace hub {

inline constexpr const char* kLoadingScene = scenes::kLoading;
inline constexpr const char* kHomeScene = scenes::kHome;

void RegisterHubScenes();

void BuildLoadingScene(engine::World& world);
void BuildHomeScene(engine::World& world);

// The objects that live across every scene: the start-up object with the language, the sound
// manager, the kit's players and pools, the currency controller and the services object.
// Each guards itself, so building them again leaves the first copies in charge.
void CreateLongLivedObjects(engine::World& world);
// What a launch restores from the store before any screen: the sound switch.
void RestoreLaunchSettings();

}  // namespace hub
