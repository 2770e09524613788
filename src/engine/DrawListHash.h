#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Draw.h"

namespace engine {

// FNV-1a style over 8-byte words: every idle wake hashes the whole draw list.
struct Fnv {
  uint64_t h = 1469598103934665603ull;
  void Bytes(const void* p, size_t n);
  template <class T>
  void Pod(const T& v) {
    Bytes(&v, sizeof v);
  }
  void Str(const std::string& s) {
    Pod(s.size());
    Bytes(s.data(), s.size());
  }
};

// A fingerprint of everything a renderer reads from a draw list, to skip unchanged frames.
uint64_t HashDrawList(const DrawList& list);

}  // namespace engine
