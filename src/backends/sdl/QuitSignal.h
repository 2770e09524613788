#pragma once
// SIGINT and SIGTERM seen by the window's process: long work of a frame (text layout) stops
// when one arrives, and the frame loop ends after that frame. SDL's own handler, when it has
// one, still runs, so its quit event comes as well.
namespace backends::sdl {

// Installs the watch once; later calls do nothing.
void WatchQuitSignals();
bool QuitSignalled();
// Forgets a signal seen (a new window in the same process, tests).
void ClearQuitSignal();

}  // namespace backends::sdl
