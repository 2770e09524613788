/*
 * Declares the call that registers the driver's small test scene.
 */
#pragma once
namespace app {
void RegisterSandboxScene();
}
