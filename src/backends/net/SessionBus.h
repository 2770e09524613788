#pragma once
// The desktop's session bus, looked at once before anything connects to it. libdbus starts a
// bus of its own (dbus-launch) when no address is known, and waits without a bound for a bus
// that accepts a connection but never answers; SDL connects while it starts, so either would
// leave a daemon behind or keep the window from opening. When there is no usable bus the
// address is replaced by one that fails at once, for this process and what it starts.
#include <chrono>
#include <string>
#include <string_view>

namespace backends::net {

enum class SessionBusState {
  Unknown,  // not looked at
  Usable,   // answered the greeting, or an address kind that is not looked at (tcp ...)
  None,     // no address and no per-user socket, or nothing listens there
  Stuck,    // accepts but does not answer in time
};

struct SessionBusCheck {
  SessionBusState state = SessionBusState::Unknown;
  std::string reason;  // for None and Stuck
};

// The address given to libdbus when there is no usable bus: refused without a connection.
inline constexpr std::string_view kNoSessionBus = "disabled:";

// Looks at DBUS_SESSION_BUS_ADDRESS (or $XDG_RUNTIME_DIR/bus) with the greeting of the bus
// protocol, waiting at most `wait` for an answer; remembers and returns what it found.
SessionBusCheck PrepareSessionBus(std::chrono::milliseconds wait = std::chrono::milliseconds(300));
// What PrepareSessionBus found last (Unknown before).
SessionBusCheck LastSessionBusCheck();

}  // namespace backends::net
