/*
 * Reads a whole file through POSIX calls in 64 KB pieces, giving up with an error text on a
 * folder, a failed read or too many bytes.
 */
#include "app/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace app {

std::optional<std::string> ReadInputFile(const std::string& path, size_t maxBytes, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot be read (" + std::string(std::strerror(errno)) + ")";
    return std::nullopt;
  }
  struct stat st{};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    error = "is a folder";
    return std::nullopt;
  }
  std::string text;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = "cannot be read (" + std::string(std::strerror(errno)) + ")";
      break;
    }
    if (n == 0) break;
    // Tested before the append, so text never outgrows the limit; exactly maxBytes still passes.
    if (text.size() + static_cast<size_t>(n) > maxBytes) {
      error = "is larger than " + std::to_string(maxBytes >> 20) + " MB";
      break;
    }
    text.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  // The error text doubles as the failure flag, so callers must pass it in empty.
  if (!error.empty()) return std::nullopt;
  return text;
}

}  // namespace app
