#include "backends/sdl/QuitSignal.h"

#include <atomic>
#include <csignal>

namespace backends::sdl {

namespace {

std::atomic<bool> signalled{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");
struct sigaction previous[2];
constexpr int kSignals[2] = {SIGINT, SIGTERM};

void OnSignal(int sig) {
  signalled.store(true);
  for (int i = 0; i < 2; ++i) {
    if (kSignals[i] != sig) continue;
    // Only a handler of someone else's (SDL's) is passed on; the default would end the
    // process in the middle of the frame.
    const auto& p = previous[i];
    if (p.sa_flags & SA_SIGINFO) {
      if (p.sa_sigaction) p.sa_sigaction(sig, nullptr, nullptr);
    } else if (p.sa_handler != SIG_DFL && p.sa_handler != SIG_IGN && p.sa_handler != OnSignal) {
      p.sa_handler(sig);
    }
  }
}

}  // namespace

void WatchQuitSignals() {
  for (int i = 0; i < 2; ++i) {
    struct sigaction now {};
    sigaction(kSignals[i], nullptr, &now);
    if (!(now.sa_flags & SA_SIGINFO) && now.sa_handler == OnSignal) continue;
    struct sigaction mine {};
    mine.sa_handler = OnSignal;
    sigemptyset(&mine.sa_mask);
    mine.sa_flags = SA_RESTART;
    sigaction(kSignals[i], &mine, &previous[i]);
  }
}

bool QuitSignalled() { return signalled.load(std::memory_order_relaxed); }
void ClearQuitSignal() { signalled.store(false); }

}  // namespace backends::sdl
