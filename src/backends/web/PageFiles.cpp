#include "backends/web/PageFiles.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdlib>

// Every file as one malloc'd block: a 32-bit byte count, then per file its name's bytes and
// its content, each after its own 32-bit length.
EM_JS(uint8_t*, pp_files_load, (), { return Module.ppFiles.load(); });
EM_JS(void, pp_files_put, (const char* name, const uint8_t* bytes, size_t len),
      { Module.ppFiles.put(UTF8ToString(name), HEAPU8.slice(bytes, bytes + len)); });
EM_JS(void, pp_files_persist, (), { Module.ppFiles.persist(); });

namespace backends::web {

namespace {
uint32_t U32(const char* p) {
  auto b = reinterpret_cast<const uint8_t*>(p);
  return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}
}  // namespace

PageFiles::PageFiles() {
  uint8_t* all = pp_files_load();
  if (!all) return;
  const char* base = reinterpret_cast<const char*>(all);
  std::string_view s(base + 4, U32(base));
  auto next = [&](std::string_view& out) {
    if (s.size() < 4 || s.size() - 4 < U32(s.data())) return false;
    out = s.substr(4, U32(s.data()));
    s.remove_prefix(4 + out.size());
    return true;
  };
  std::string_view name, bytes;
  while (next(name) && next(bytes))
    if (engine::IsSafeRelativePath(name)) files.insert_or_assign(std::string(name), std::string(bytes));
  std::free(all);
}

bool PageFiles::Write(std::string_view path, std::string_view bytes) {
  if (!MemoryFiles::Write(path, bytes)) return false;
  const std::string name(path);
  pp_files_put(name.c_str(), reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  return true;
}

bool PageFiles::Append(std::string_view path, std::string_view bytes) {
  if (!MemoryFiles::Append(path, bytes)) return false;
  // The record is the whole file again: one put, old or new.
  auto it = files.find(path);
  pp_files_put(it->first.c_str(), reinterpret_cast<const uint8_t*>(it->second.data()), it->second.size());
  return true;
}

void AskPersistentStorage() { pp_files_persist(); }

}  // namespace backends::web
