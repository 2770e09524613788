#pragma once
// This thread's processor time: a frame's own cost, without the time a busy machine spends
// running other work in the middle of it.
#include <time.h>

namespace bench {

inline double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

inline double ThreadCpuMs() { return ThreadSeconds() * 1e3; }

}  // namespace bench
