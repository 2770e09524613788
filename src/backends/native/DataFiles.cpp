#include "backends/native/DataFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "backends/native/PrivateFiles.h"
#include "engine/Log.h"

namespace backends::native {

namespace fs = std::filesystem;

DataFiles::DataFiles(std::string root) : root_(std::move(root)) {}

std::string DataFiles::Resolve(std::string_view path) {
  if (root_.empty() || !IsSafeRelativePath(path)) return {};
  std::error_code ec;
  // weakly_canonical resolves links in the part that exists and keeps the rest as written, so
  // files not yet created can be resolved too.
  const fs::path base = fs::weakly_canonical(root_, ec);
  if (ec) return {};
  const fs::path full = fs::weakly_canonical(base / fs::path(path), ec);
  if (ec) return {};
  // With base /data, a link leading to /etc gives the relative path ../etc, whose first part shows
  // that it leaves the folder.
  const fs::path rel = full.lexically_relative(base);
  if (rel.empty() || *rel.begin() == "..") return {};
  return full.string();
}

bool DataFiles::Exists(std::string_view path) {
  std::string p = Resolve(path);
  std::error_code ec;
  return !p.empty() && fs::is_regular_file(p, ec);
}

std::optional<std::string> DataFiles::Read(std::string_view path) {
  std::string p = Resolve(path);
  if (p.empty()) return std::nullopt;
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool DataFiles::Write(std::string_view path, std::string_view bytes) {
  std::string p = Resolve(path);
  if (p.empty()) {
    Log::Warning("(Files) refused to write '" + std::string(path) + "': not a path inside the data folder");
    return false;
  }
  // Written beside, made durable, then renamed over the old file.
  const std::string tmp = p + ".part";
  // 0600 and no symbolic link followed, as every file of the data folder.
  int fd = OpenPrivateFile(tmp, O_WRONLY | O_CREAT | O_TRUNC);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) {
      ::close(fd);
      ::unlink(tmp.c_str());
      return false;
    }
    done += static_cast<size_t>(n);
  }
  // Flushed before the rename, so the new name cannot end up on disk ahead of the bytes it should
  // hold; until the rename succeeds the old file stays untouched.
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  if (!synced || ::rename(tmp.c_str(), p.c_str()) != 0) {
    ::unlink(tmp.c_str());
    return false;
  }
  return true;
}

bool DataFiles::Remove(std::string_view path) {
  std::string p = Resolve(path);
  if (p.empty()) return false;
  std::error_code ec;
  fs::remove(p, ec);
  return !ec;
}

bool DataFiles::Append(std::string_view path, std::string_view bytes) {
  std::string p = Resolve(path);
  if (p.empty()) return false;
  int fd = OpenPrivateFile(p, O_WRONLY | O_CREAT | O_APPEND);
  if (fd < 0) return false;
  bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  ok = ::fsync(fd) == 0 && ok;
  ::close(fd);
  return ok;
}

bool DataFiles::CreateFolder(std::string_view path) {
  std::string p = Resolve(path);
  if (p.empty()) return false;
  std::error_code ec;
  fs::create_directories(p, ec);
  // create_directories returns false for a folder that already exists, so success is judged by
  // what is there afterwards.
  return fs::is_directory(p, ec);
}

std::string DataFiles::NativePath(std::string_view path) { return Resolve(path); }

int RemoveStalePartFiles(const std::string& root, int minAgeSeconds) {
  int removed = 0;
  std::error_code ec;
  const auto now = fs::file_time_type::clock::now();
  // The iterator does not enter linked folders; a linked ".part" is a link, not a file.
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code entry;
    if (it->path().extension() != ".part" || !it->is_regular_file(entry) || it->is_symlink(entry)) continue;
    const auto written = fs::last_write_time(it->path(), entry);
    if (entry || now - written < std::chrono::seconds(minAgeSeconds)) continue;
    if (fs::remove(it->path(), entry)) ++removed;
  }
  return removed;
}

}  // namespace backends::native
