#pragma once
// The preferences and save-file stores on the browser's localStorage: one entry per key under
// a prefix, written at every change, so a reload or a closed tab right after a tap keeps it.
// Reads come from memory (loaded once at open). Storage that is blocked (private mode) or
// full keeps play going in memory with one console warning; a damaged entry reads as absent.
#include <memory>
#include <string>

#include "engine/Store.h"

namespace backends::web {

struct WebStores {
  std::unique_ptr<engine::IPrefsStore> prefs;
  std::unique_ptr<engine::ISaveFileStore> saveFile;
  bool persistent = false;  // false: the browser gave no storage; play is in memory
};

// Entry names: prefix + "p." + key for preferences, prefix + "s." + key for the save file.
WebStores OpenWebStores(const std::string& prefix = "pocket-puzzles.");

}  // namespace backends::web
