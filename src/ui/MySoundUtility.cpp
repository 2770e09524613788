/*
 * Registers this player and, when destroyed, clears only its own registration.
 */
#include "ui/MySoundUtility.h"

namespace KV_Utility {

MySoundUtility::~MySoundUtility() {
  if (instance == this) instance = nullptr;
}

void MySoundUtility::Awake() { RegisterAs(instance, this); }

}  // namespace KV_Utility
