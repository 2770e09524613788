#pragma once
#include <string>

#include "engine/Files.h"

namespace backends::native {

using namespace engine;

// engine::IFiles on a folder of this machine. Paths are checked twice: by their words, and
// after resolving links, so a link inside the folder cannot lead outside it.
class DataFiles : public IFiles {
 public:
  explicit DataFiles(std::string root);
  bool Exists(std::string_view path) override;
  std::optional<std::string> Read(std::string_view path) override;
  bool Write(std::string_view path, std::string_view bytes) override;
  bool Append(std::string_view path, std::string_view bytes) override;
  bool Remove(std::string_view path) override;
  bool CreateFolder(std::string_view path) override;
  std::string NativePath(std::string_view path) override;
  const std::string& root() const { return root_; }

 private:
  // Empty when the path is refused.
  std::string Resolve(std::string_view path);
  std::string root_;
};

// A kill between writing a file's ".part" and renaming it over the file leaves the part behind.
// Removes the ".part" files in `root` and its folders (no link followed) that are older than
// `minAgeSeconds`, so a write of another running copy is left alone; returns how many.
int RemoveStalePartFiles(const std::string& root, int minAgeSeconds = 60);

}  // namespace backends::native
