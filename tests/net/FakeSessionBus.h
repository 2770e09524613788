#pragma once
// A stand-in for the desktop's session bus on a unix socket of a temporary folder: it accepts
// connections and either stays silent (a stuck bus) or answers the greeting as a bus would.
// It closes every connection when it goes, which also frees a client still waiting on it.
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class FakeSessionBus {
 public:
  enum class Mode { Silent, Answer };
  // `name`: a socket file in a fresh folder, or an abstract name when `abstract`.
  explicit FakeSessionBus(Mode mode, bool abstract = false) : mode_(mode) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "pp-bus-XXXXXX").string();
    dir_ = mkdtemp(tmpl.data());
    path_ = dir_ + "/bus";
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un sa{};
    sa.sun_family = AF_UNIX;
    socklen_t len;
    if (abstract) {
      std::memcpy(sa.sun_path + 1, path_.data(), path_.size());
      len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path_.size());
      address_ = "unix:abstract=" + path_;
    } else {
      std::memcpy(sa.sun_path, path_.data(), path_.size());
      len = sizeof sa;
      address_ = "unix:path=" + path_ + ",guid=0123456789abcdef0123456789abcdef";
    }
    ::bind(fd_, reinterpret_cast<sockaddr*>(&sa), len);
    ::listen(fd_, 16);
    thread_ = std::thread([this] { Serve(); });
  }
  ~FakeSessionBus() {
    stop_ = true;
    thread_.join();
    for (int c : clients_) ::close(c);
    ::close(fd_);
    std::filesystem::remove_all(dir_);
  }
  const std::string& address() const { return address_; }
  const std::string& folder() const { return dir_; }
  int connections() const { return accepted_; }
  // Closes every connection (and those that come later): a client waiting on it goes on.
  void Hangup() { hangup_ = true; }

 private:
  void Serve() {
    while (!stop_) {
      std::vector<pollfd> fds{{fd_, POLLIN, 0}};
      for (int c : clients_) fds.push_back({c, POLLIN, 0});
      if (hangup_) {
        for (int c : clients_) ::close(c);
        clients_.clear();
        fds.resize(1);
      }
      if (::poll(fds.data(), fds.size(), 20) <= 0) continue;
      if (fds[0].revents & POLLIN) {
        const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (c >= 0) clients_.push_back(c), ++accepted_;
      }
      for (size_t i = 1; i < fds.size(); ++i) {
        if (!(fds[i].revents & POLLIN)) continue;
        char buf[512];
        const ssize_t n = ::recv(fds[i].fd, buf, sizeof buf, 0);
        if (n > 0 && mode_ == Mode::Answer && std::string(buf, static_cast<size_t>(n)).find("AUTH") != std::string::npos) {
          const char ok[] = "OK 0123456789abcdef0123456789abcdef\r\n";
          ::send(fds[i].fd, ok, sizeof ok - 1, MSG_NOSIGNAL);
        }
      }
    }
  }
  Mode mode_;
  std::string dir_, path_, address_;
  int fd_ = -1;
  std::vector<int> clients_;  // the serving thread's
  std::thread thread_;
  std::atomic<bool> stop_{false}, hangup_{false};
  std::atomic<int> accepted_{0};
};

// Sets an environment variable for a scope; the old value (or its absence) comes back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (had_) ::setenv(name_.c_str(), old_.c_str(), 1);
    else ::unsetenv(name_.c_str());
  }

 private:
  std::string name_, old_;
  bool had_ = false;
};
