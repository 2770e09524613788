#include "backends/native/PrivateFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace backends::native {

namespace fs = std::filesystem;

bool MakePrivateFolder(const std::string& dir, std::string& error) {
  std::error_code ec;
  // From the deepest folder that exists down to `dir`, each one made here.
  std::vector<fs::path> missing;
  for (fs::path p = fs::path(dir).lexically_normal(); !p.empty(); p = p.parent_path()) {
    if (p.filename().empty()) p = p.parent_path();  // "a/b/" names "a/b"
    if (p.empty() || fs::exists(p, ec)) break;
    missing.push_back(p);
    if (p == p.parent_path()) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (::mkdir(it->c_str(), 0700) == 0) {
      // The umask may have taken away our own bits; put exactly 0700 back.
      ::chmod(it->c_str(), 0700);
    } else if (errno != EEXIST) {
      error = std::strerror(errno);
      return false;
    }
  }
  if (!fs::is_directory(dir, ec)) {
    error = "not a folder";
    return false;
  }
  return true;
}

std::string ResolveFolder(const std::string& dir, std::string& error) {
  char* resolved = ::realpath(dir.c_str(), nullptr);
  if (!resolved) {
    error = std::strerror(errno);
    return {};
  }
  std::string out(resolved);
  std::free(resolved);
  return out;
}

bool MakePrivateSubfolder(const std::string& dir, std::string& error) {
  if (::mkdir(dir.c_str(), 0700) == 0) {
    ::chmod(dir.c_str(), 0700);
    return true;
  }
  if (errno != EEXIST) {
    error = std::strerror(errno);
    return false;
  }
  struct stat st{};
  if (::lstat(dir.c_str(), &st) != 0) {
    error = std::strerror(errno);
    return false;
  }
  if (S_ISLNK(st.st_mode)) {
    error = "it is a symbolic link, which is not followed";
    return false;
  }
  if (!S_ISDIR(st.st_mode)) {
    error = "not a folder";
    return false;
  }
  if (st.st_uid == ::geteuid() && (st.st_mode & 0777) != 0700) ::chmod(dir.c_str(), 0700);
  return true;
}

int OpenPrivateFile(const std::string& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return fd;
  struct stat st{};
  // Only our own regular files are narrowed; a file of someone else's keeps its mode.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 0777) != 0600)
    ::fchmod(fd, 0600);
  return fd;
}

bool IsSymlink(const std::string& path) {
  struct stat st{};
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool CanWriteIn(const std::string& dir, const std::string& file) {
  if (::faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return false;
  std::error_code ec;
  if (!file.empty() && fs::exists(file, ec) && ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0)
    return false;
  return true;
}

LineFile::~LineFile() { Close(); }

void LineFile::Close() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  // Not one line of this run got written: the previous file stays as it was.
  if (writing_ != path_) ::unlink(writing_.c_str());
}

bool LineFile::Open(const std::string& path, Mode mode, std::string& error) {
  Close();
  path_ = path;
  writing_ = mode == Mode::Fresh ? path + ".new" : path;
  int flags = O_WRONLY | O_CREAT | (mode == Mode::Fresh ? O_TRUNC : O_APPEND);
  if (mode == Mode::Fresh && IsSymlink(writing_)) ::unlink(writing_.c_str());
  fd_ = OpenPrivateFile(writing_, flags);
  if (fd_ < 0) {
    error = errno == ELOOP ? "it is a symbolic link, which is not followed" : std::strerror(errno);
    return false;
  }
  struct stat st{};
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = "not a regular file";
    ::close(fd_);
    fd_ = -1;
    return false;
  }
  size_ = st.st_size;
  return true;
}

bool LineFile::Append(std::string_view line, std::string& error) {
  if (fd_ < 0) {
    error = "not open";
    return false;
  }
  std::string text(line);
  text += '\n';
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    error = n < 0 ? std::strerror(errno) : "nothing written";
    // Cut the torn line off again so the file ends with the last whole line.
    if (done > 0) {
      const int cut = ::ftruncate(fd_, static_cast<off_t>(size_));
      static_cast<void>(cut);
    }
    return false;
  }
  size_ += static_cast<long long>(text.size());
  if (writing_ != path_) {
    // The first line of a fresh file is in: it now takes the old file's place.
    if (::rename(writing_.c_str(), path_.c_str()) == 0) writing_ = path_;
  }
  return true;
}

}  // namespace backends::native

namespace backends::native {

namespace {

constexpr const char* kOwnerFile = ".owner";

// Field 22 of /proc/PID/stat: when the process started, in clock ticks since boot. With the
// process id it names one process even after the id is reused.
std::string StartTimeOf(long pid) {
  std::FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
  if (!f) return {};
  char buf[1024];
  const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  std::string_view stat(buf, n);
  // The command name in parentheses may hold spaces; fields count from its closing one.
  const size_t close = stat.rfind(')');
  if (close == std::string_view::npos) return {};
  size_t pos = close + 2;
  for (int field = 3; field < 22 && pos < stat.size(); ++field) {
    pos = stat.find(' ', pos);
    if (pos == std::string_view::npos) return {};
    ++pos;
  }
  const size_t end = stat.find(' ', pos);
  return std::string(stat.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos));
}

}  // namespace

std::string MakeTemporaryDataFolder(const std::string& root, std::string& error) {
  std::string tmpl = (fs::path(root) / (std::string(kTemporaryFolderPrefix) + "XXXXXX")).string();
  if (!::mkdtemp(tmpl.data())) {
    error = std::strerror(errno);
    return {};
  }
  const long pid = static_cast<long>(::getpid());
  const std::string owner = std::to_string(pid) + " " + StartTimeOf(pid) + "\n";
  const int fd = OpenPrivateFile((fs::path(tmpl) / kOwnerFile).string(), O_WRONLY | O_CREAT | O_EXCL);
  if (fd >= 0) {
    const ssize_t n = ::write(fd, owner.data(), owner.size());
    static_cast<void>(n);
    ::close(fd);
  }
  return tmpl;
}

int RemoveStaleTemporaryDataFolders(const std::string& root) {
  int removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(kTemporaryFolderPrefix, 0) != 0) continue;
    struct stat st{};
    if (::lstat(it->path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) continue;
    std::FILE* f = std::fopen((it->path() / kOwnerFile).c_str(), "r");
    if (!f) continue;
    long pid = 0;
    char start[32] = {};
    const int got = std::fscanf(f, "%ld %31s", &pid, start);
    std::fclose(f);
    if (got < 1 || pid <= 0) continue;
    const std::string now = StartTimeOf(pid);
    const bool alive = !now.empty() && (got < 2 || now == start);
    if (alive) continue;
    std::error_code rm;
    if (fs::remove_all(it->path(), rm) > 0 && !rm) ++removed;
  }
  return removed;
}

}  // namespace backends::native
