#pragma once
// Every scene the game registers, by name: screens load each other only through these.
// (The sprite gallery, a developer screen of the art layer, keeps its name in art/Gallery.h.)
namespace scenes {

inline constexpr const char* kLoading = "Loading";  // first at launch
inline constexpr const char* kHome = "Home";        // the hub
inline constexpr const char* kMinesLevel = "MinesLevel";
inline constexpr const char* kBlockPuzzle = "BlockPuzzle";
inline constexpr const char* kWood2048 = "Wood2048";
inline constexpr const char* kShootMerge = "ShootMerge";
inline constexpr const char* kSandbox = "Sandbox";  // the driver's engine-only scene

}  // namespace scenes
