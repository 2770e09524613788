/*
 * Overwrites both GameConfig debug flags on Awake, so false also switches off.
 */
#include "services/DebugSwitch.h"

#include "services/GameConfig.h"

void DebugSwitch::Awake() {
  GameConfig::DebugMode = debugMode;
  GameConfig::UseTestId = useTestId;
}
