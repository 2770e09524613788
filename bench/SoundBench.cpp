// The first sound after a quiet spell: the sound device and SDL's audio are down (closed a
// second after the last sound, the subsystem seconds later) and come back for it. Arg 0: what
// the frame that plays it pays; arg 1: until the device is up (what the frame paid when it
// opened the device itself). The driver is the environment's (scripts/bench.sh picks dummy;
// run build-bench/pp_bench with SDL_AUDIODRIVER unset for the machine's own).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "art/Sounds.h"
#include "backends/sdl/Audio.h"

namespace {

void BM_FirstSoundAfterQuiet(benchmark::State& state) {
  const bool whole = state.range(0) == 1;
  auto clip = art::Sounds::Get("buttonSound");
  SDL_Init(0);
  for (auto _ : state) {
    state.PauseTiming();
    auto audio = std::make_unique<backends::sdl::Audio>();  // nothing open yet, as after a quiet spell
    state.ResumeTiming();
    audio->Play(clip, 1, false);
    if (whole) audio->WaitOpen();
    state.PauseTiming();
    audio.reset();
    state.ResumeTiming();
  }
}
// Fixed rounds: each one also closes a device and stops SDL's audio, untimed but slow.
BENCHMARK(BM_FirstSoundAfterQuiet)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(40);

}  // namespace
