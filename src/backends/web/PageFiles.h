#pragma once
// The page's data folder (house-ad feeds and media, the analytics queue and its mark) in the
// browser's IndexedDB (web/files.js), loaded whole before the game starts and written through
// at every change. A file is one record, replaced in one transaction: a closed tab leaves the
// old content or the new, never a mix. Without IndexedDB, or once it refuses a write (a full
// quota), the files go on in memory for the visit with one console warning.
#include <string>
#include <string_view>

#include "engine/Files.h"

namespace backends::web {

class PageFiles : public engine::MemoryFiles {
 public:
  PageFiles();  // reads what the page loaded from IndexedDB
  bool Write(std::string_view path, std::string_view bytes) override;
  bool Append(std::string_view path, std::string_view bytes) override;
  // A file's "native path" is its own name, which the page's video player reads back from here.
  std::string NativePath(std::string_view path) override { return Exists(path) ? std::string(path) : std::string(); }
};

// Asks the browser to keep the page's storage under pressure (once consent is given).
void AskPersistentStorage();

}  // namespace backends::web
