/*
 * Turns a push dependency status into its own name as static text; a value outside the enum reads
 * as UnavailableOther, so the result is never null.
 */
#include "engine/Push.h"

namespace engine {

const char* PushDependencyStatusName(PushDependencyStatus s) {
  switch (s) {
    case PushDependencyStatus::Available: return "Available";
    case PushDependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case PushDependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case PushDependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case PushDependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  return "UnavailableOther";
}

}  // namespace engine
