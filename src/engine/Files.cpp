#include "engine/Files.h"

namespace engine {

bool IsSafeRelativePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.back() == '/') return false;
  size_t start = 0;
  // The last part sets end to the path's length, so start passes it and the loop stops.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(start, end - start);
    // An empty part comes from a doubled slash, as in "a//b".
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  for (char c : path)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f || c == '\\' || c == ':') return false;
  return true;
}

bool MemoryFiles::Exists(std::string_view path) {
  return IsSafeRelativePath(path) && files.find(path) != files.end();
}
std::optional<std::string> MemoryFiles::Read(std::string_view path) {
  auto it = IsSafeRelativePath(path) ? files.find(path) : files.end();
  if (it == files.end()) return std::nullopt;
  return it->second;
}
bool MemoryFiles::Write(std::string_view path, std::string_view bytes) {
  if (!IsSafeRelativePath(path)) return false;
  files.insert_or_assign(std::string(path), std::string(bytes));
  return true;
}
bool MemoryFiles::Append(std::string_view path, std::string_view bytes) {
  if (!IsSafeRelativePath(path)) return false;
  files[std::string(path)].append(bytes);
  return true;
}
bool MemoryFiles::CreateFolder(std::string_view path) { return IsSafeRelativePath(path); }
bool MemoryFiles::Remove(std::string_view path) {
  if (!IsSafeRelativePath(path)) return false;
  if (auto it = files.find(path); it != files.end()) files.erase(it);
  return true;
}

}  // namespace engine
