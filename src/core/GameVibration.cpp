/*
 * Gates ordinary vibration on GameData::shakeValue, while the mine pattern bypasses that check.
 */
#include "core/GameVibration.h"

#include "core/GameData.h"
#include "core/MyShakeUtility.h"

void GameVibrate() {
  if (GameData::shakeValue == 1) KV_Utility::MyShakeUtility::TriggerVibrate();
}

void MineOpenedVibrate() { KV_Utility::MyShakeUtility::TriggerFailure(); }
