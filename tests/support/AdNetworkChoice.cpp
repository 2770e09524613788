#include "app/AppHost.h"

namespace {
// Every test runs with the ad network the app ships with, chosen the way the app chooses it.
const bool kAdNetworkChosen = (app::ChooseAdNetwork(), true);
}  // namespace
