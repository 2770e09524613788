#include "backends/net/CrashReports.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>

#include "backends/native/PrivateFiles.h"
#include "engine/Log.h"

namespace backends::net {

namespace fs = std::filesystem;

namespace {

int gFolderFd = -1;  // the crashes folder, opened before the handlers, read only inside them
constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

// write may take only part of the text, so the loop goes on from where it stopped. An error drops
// the rest.
void WriteText(int fd, const char* s) {
  size_t n = std::strlen(s);
  while (n > 0) {
    ssize_t w = ::write(fd, s, n);
    if (w <= 0) return;
    s += w;
    n -= static_cast<size_t>(w);
  }
}

void WriteNumber(int fd, long long v) {
  char buf[24];
  int i = sizeof buf - 1;
  buf[i] = 0;
  bool neg = v < 0;
  // Negating as unsigned gives the lowest long long a magnitude too. Digits fill the buffer from
  // its end: -11 is stored as '1', '1', '-', right to left.
  unsigned long long u = neg ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
  do {
    buf[--i] = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u && i > 1);
  if (neg) buf[--i] = '-';
  WriteText(fd, buf + i);
}

// Only async-signal-safe calls from here on.
void WriteReport(const char* what, int signal) {
  char name[64];
  name[0] = 0;
  std::strcat(name, "crash-");
  const size_t at = std::strlen(name);
  long long stamp = static_cast<long long>(::time(nullptr)) * 100000 + ::getpid() % 100000;
  char digits[24];
  int i = 23;
  digits[i] = 0;
  do {
    digits[--i] = static_cast<char>('0' + stamp % 10);
    stamp /= 10;
  } while (stamp && i > 0);
  std::strcat(name + at, digits + i);
  std::strcat(name, ".txt");
  // Made 0600 in the folder opened at install: neither a link planted there nor one in the
  // folder's place is followed, and an existing file is never written over.
  int fd = ::openat(gFolderFd, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return;
  WriteText(fd, "pocket-puzzles crash\n");
  WriteText(fd, what);
  if (signal) {
    WriteText(fd, " ");
    WriteNumber(fd, signal);
  }
  WriteText(fd, "\nbacktrace:\n");
  void* frames[64];
  int n = ::backtrace(frames, 64);
  ::backtrace_symbols_fd(frames, n, fd);
  ::fsync(fd);
  ::close(fd);
}

void OnSignal(int signal) {
  const char* what = signal == SIGSEGV ? "signal SIGSEGV" : signal == SIGABRT ? "signal SIGABRT"
                     : signal == SIGBUS ? "signal SIGBUS" : signal == SIGFPE ? "signal SIGFPE" : "signal SIGILL";
  WriteReport(what, signal);
  // The default action runs now (the handler was reset when it was entered).
  ::raise(signal);
}

void OnTerminate() {
  WriteReport("uncaught exception", 0);
  // Keep abort from writing a second report.
  ::signal(SIGABRT, SIG_DFL);
  std::abort();
}

}  // namespace

bool InstallCrashReporter(const std::string& dataDir) {
  const fs::path folder = fs::path(dataDir) / "crashes";
  std::string error;
  if (!backends::native::MakePrivateSubfolder(folder.string(), error)) {
    engine::Log::Warning("Crash reports: " + folder.string() + " cannot be used (" + error + ")");
    return false;
  }
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  if (gFolderFd >= 0) ::close(gFolderFd);
  gFolderFd = fd;
  // A backtrace loads its helper library on first use; do that now, not inside a handler.
  void* warm[1];
  ::backtrace(warm, 1);
  static char altStack[64 * 1024];
  stack_t ss{};
  ss.ss_sp = altStack;
  ss.ss_size = sizeof altStack;
  ::sigaltstack(&ss, nullptr);
  struct sigaction sa{};
  sa.sa_handler = OnSignal;
  sa.sa_flags = SA_RESETHAND | SA_ONSTACK;
  sigemptyset(&sa.sa_mask);
  for (int s : kSignals) ::sigaction(s, &sa, nullptr);
  std::set_terminate(OnTerminate);
  return true;
}

std::vector<std::string> ReportEarlierCrashes(const std::string& dataDir) {
  std::vector<std::string> found;
  std::error_code ec;
  const fs::path folder = fs::path(dataDir) / "crashes";
  if (backends::native::IsSymlink(folder.string())) {
    engine::Log::Warning("Crash reports: crashes/ is a symbolic link, which is not followed");
    return found;
  }
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const fs::path p = it->path();
    std::error_code kind;
    if (p.extension() != ".txt" || p.filename().string().rfind("crash-", 0) != 0 || it->is_symlink(kind)) continue;
    found.push_back(p.filename().string());
    // Reports of earlier versions were left readable by all.
    const int fd = backends::native::OpenPrivateFile(p.string(), O_RDONLY);
    if (fd >= 0) ::close(fd);
  }
  for (const auto& name : found) {
    engine::Log::Warning("The game stopped unexpectedly last time; crash report: crashes/" + name);
    fs::rename(folder / name, folder / (name + ".seen"), ec);
  }
  return found;
}

}  // namespace backends::net
