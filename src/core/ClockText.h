#pragma once
#include <string>

// The running-time text of every timer: "mm:ss", minutes uncapped ("100:05").
// A negative count shows as "00:00".
std::string ClockText(int seconds);
