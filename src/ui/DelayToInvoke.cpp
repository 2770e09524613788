/*
 * Waits inside a coroutine, then runs the action if one was given.
 */
#include "ui/DelayToInvoke.h"

engine::Routine DelayToInvoke::DelayToInvokeDo(std::function<void()> action, float delaySeconds) {
  co_await engine::Wait(delaySeconds);
  if (action) action();
}
