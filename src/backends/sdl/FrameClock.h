#pragma once
// When the window loop's next frame is due, as a pure rule (seconds of one clock).

namespace backends::sdl {

// `due`: when this frame was due; `start`: when it started; `now`: after its work; `gap`: the
// frame period; `early`: it started before `due` because input asked for it.
// Frames keep a fixed grid, a period after the last one was due, so the lateness of each wake
// does not add up. Input starts the grid anew from its frame; a wake or a frame late by more
// than a period starts it from then, instead of running the missed frames back to back.
inline double NextFrameDue(double due, double start, double now, double gap, bool early) {
  double next = (early || start - due > gap ? start : due) + gap;
  if (now - next > gap) next = now;
  return next;
}

}  // namespace backends::sdl
