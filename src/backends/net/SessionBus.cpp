#include "backends/net/SessionBus.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>

namespace backends::net {

namespace {

std::mutex lastMutex;
SessionBusCheck last;

struct UnixAddress {
  std::string where;
  bool abstract = false;
};

// The first unix entry of a bus address ("unix:path=/run/user/1000/bus;...").
std::optional<UnixAddress> FirstUnix(std::string_view address) {
  while (!address.empty()) {
    const size_t semi = address.find(';');
    std::string_view entry = address.substr(0, semi);
    address = semi == std::string_view::npos ? std::string_view() : address.substr(semi + 1);
    if (!entry.starts_with("unix:")) continue;
    entry.remove_prefix(5);
    while (!entry.empty()) {
      const size_t comma = entry.find(',');
      std::string_view kv = entry.substr(0, comma);
      entry = comma == std::string_view::npos ? std::string_view() : entry.substr(comma + 1);
      for (const auto& [key, abstract] : {std::pair{std::string_view("path="), false}, {"abstract=", true}})
        if (kv.starts_with(key)) {
          // Values may carry %XX escapes.
          std::string value;
          std::string_view v = kv.substr(key.size());
          for (size_t i = 0; i < v.size(); ++i) {
            unsigned hex = 0;
            if (v[i] == '%' && i + 2 < v.size() && std::sscanf(std::string(v.substr(i + 1, 2)).c_str(), "%2x", &hex) == 1) {
              value += static_cast<char>(hex);
              i += 2;
            } else {
              value += v[i];
            }
          }
          return UnixAddress{value, abstract};
        }
    }
  }
  return std::nullopt;
}

// Connects and sends the greeting; waits for any answer until `wait` has passed.
SessionBusCheck Greet(const UnixAddress& a, std::chrono::milliseconds wait) {
  sockaddr_un sa{};
  sa.sun_family = AF_UNIX;
  const size_t room = sizeof sa.sun_path - 1;  // a path ends in a zero, an abstract name starts with one
  if (a.where.empty() || a.where.size() > room) return {SessionBusState::None, "the session bus address is not usable"};
  std::memcpy(sa.sun_path + (a.abstract ? 1 : 0), a.where.data(), a.where.size());
  const socklen_t len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + a.where.size() + (a.abstract ? 1 : 0));
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return {SessionBusState::None, std::string("no socket: ") + std::strerror(errno)};
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&sa), len) != 0 && errno != EINPROGRESS && errno != EAGAIN)
    return {SessionBusState::None, "nothing listens at the session bus address (" + std::string(std::strerror(errno)) + ")"};
  char hexUid[32];
  std::string uid = std::to_string(::getuid()), greeting(1, '\0');
  greeting += "AUTH EXTERNAL ";
  for (char c : uid) {
    std::snprintf(hexUid, sizeof hexUid, "%02x", static_cast<unsigned char>(c));
    greeting += hexUid;
  }
  greeting += "\r\n";
  const auto until = std::chrono::steady_clock::now() + wait;
  size_t sent = 0;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{fd, static_cast<short>(sent < greeting.size() ? POLLOUT : POLLIN), 0};
    const int n = ::poll(&p, 1, static_cast<int>(left.count()));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    if (p.revents & (POLLERR | POLLNVAL)) return {SessionBusState::None, "the session bus closed the connection"};
    if (sent < greeting.size()) {
      const ssize_t w = ::send(fd, greeting.data() + sent, greeting.size() - sent, MSG_NOSIGNAL);
      if (w < 0 && errno != EAGAIN && errno != EINTR) return {SessionBusState::None, "the session bus closed the connection"};
      if (w > 0) sent += static_cast<size_t>(w);
      continue;
    }
    char buf[256];
    const ssize_t r = ::recv(fd, buf, sizeof buf, 0);
    if (r > 0) return {SessionBusState::Usable, ""};
    if (r == 0 || (errno != EAGAIN && errno != EINTR)) return {SessionBusState::None, "the session bus closed the connection"};
  }
  return {SessionBusState::Stuck, "the session bus does not answer"};
}

SessionBusCheck Look(std::chrono::milliseconds wait) {
  const char* given = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  std::string address = given ? given : "";
  if (address.empty()) {
    // libdbus itself looks here before it would start a bus of its own.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat st {};
    if (runtime && *runtime && ::stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode))
      address = "unix:path=" + std::string(runtime) + "/bus";
  }
  if (address.empty() || address.starts_with("autolaunch:")) return {SessionBusState::None, "no session bus"};
  if (address == kNoSessionBus) return {SessionBusState::None, "no session bus"};
  const auto local = FirstUnix(address);
  if (!local) return {SessionBusState::Usable, ""};  // not a kind looked at here
  return Greet(*local, wait);
}

}  // namespace

SessionBusCheck PrepareSessionBus(std::chrono::milliseconds wait) {
  SessionBusCheck found = Look(wait);
  if (found.state == SessionBusState::None || found.state == SessionBusState::Stuck)
    ::setenv("DBUS_SESSION_BUS_ADDRESS", std::string(kNoSessionBus).c_str(), 1);
  std::lock_guard lock(lastMutex);
  last = found;
  return found;
}

SessionBusCheck LastSessionBusCheck() {
  std::lock_guard lock(lastMutex);
  return last;
}

}  // namespace backends::net
