/*
 * Opts its node out of scene unloading as soon as it wakes.
 */
#include "core/KeepAlive.h"

namespace KV_Utility {

void KeepAlive::Awake() { node()->DontDestroyOnLoad(); }

}  // namespace KV_Utility
