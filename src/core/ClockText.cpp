#include "core/ClockText.h"

std::string ClockText(int seconds) {
  if (seconds < 0) seconds = 0;
  const int m = seconds / 60;
  const int r = seconds % 60;
  // Below 600 s the minutes get a leading zero, even for one digit only; the seconds always do.
  // Appended piece by piece: "0" + to_string(m) trips a false -Wrestrict in g++ 12 at -O2.
  std::string text = seconds < 600 ? "0" : "";
  text += std::to_string(m);
  text += r < 10 ? ":0" : ":";
  text += std::to_string(r);
  return text;
}
