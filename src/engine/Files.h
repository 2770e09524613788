#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A relative path inside the data folder: not empty, not absolute, no "." or ".." part, no
// backslash, colon or control character. Anything else is refused by every IFiles.
bool IsSafeRelativePath(std::string_view path);

// Files of the app's own data folder, by relative path ("IconAdConfig.txt", "crashes/a.txt").
// Nothing can be read or written outside that folder.
class IFiles {
 public:
  virtual ~IFiles() = default;
  virtual bool Exists(std::string_view path) = 0;
  virtual std::optional<std::string> Read(std::string_view path) = 0;
  // Replaces the file whole (a crash leaves the old or the new content, never a mix).
  virtual bool Write(std::string_view path, std::string_view bytes) = 0;
  virtual bool Append(std::string_view path, std::string_view bytes) = 0;
  virtual bool CreateFolder(std::string_view path) = 0;
  // Deletes a file; true when it is gone (or was never there).
  virtual bool Remove(std::string_view path) = 0;
  // The file's path on this machine for players that open files themselves; empty if none.
  virtual std::string NativePath(std::string_view) { return {}; }
};

// In memory, for tests and for play without a writable folder.
class MemoryFiles : public IFiles {
 public:
  bool Exists(std::string_view path) override;
  std::optional<std::string> Read(std::string_view path) override;
  bool Write(std::string_view path, std::string_view bytes) override;
  bool Append(std::string_view path, std::string_view bytes) override;
  bool CreateFolder(std::string_view path) override;
  bool Remove(std::string_view path) override;
  std::map<std::string, std::string, std::less<>> files;
};

}  // namespace engine
