#include "services/HouseAdFeed.h"

#include <algorithm>
#include <charconv>

#include "engine/Http.h"

namespace HouseAdFeed {

namespace {

bool ParseWhole(std::string_view s, int32_t& out) {
  if (s.empty()) return false;
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  // The number must fill the whole text: "12x" is refused, and so is a value too large for int32.
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// UTF-8 to UTF-16 code units; a byte that does not start a valid sequence gives U+FFFD.
std::vector<uint16_t> Utf16(std::string_view s) {
  std::vector<uint16_t> out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    uint32_t cp = 0xFFFD;
    size_t len = 1;
    auto cont = [&](size_t k) { return i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80; };
    if (b < 0x80) {
      cp = b;
    } else if ((b & 0xE0) == 0xC0 && cont(1)) {
      cp = ((b & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
      len = cp >= 0x80 ? 2 : 1;
      if (len == 1) cp = 0xFFFD;
    } else if ((b & 0xF0) == 0xE0 && cont(1) && cont(2)) {
      cp = ((b & 0x0Fu) << 12) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6) |
           (static_cast<unsigned char>(s[i + 2]) & 0x3Fu);
      len = 3;
      // Overlong forms and encoded surrogates are refused. Only the first byte is consumed then,
      // so the bytes after it are read, and replaced, one by one.
      if (cp < 0x800 || (cp >= 0xD800 && cp < 0xE000)) cp = 0xFFFD, len = 1;
    } else if ((b & 0xF8) == 0xF0 && cont(1) && cont(2) && cont(3)) {
      cp = ((b & 0x07u) << 18) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 12) |
           ((static_cast<unsigned char>(s[i + 2]) & 0x3Fu) << 6) | (static_cast<unsigned char>(s[i + 3]) & 0x3Fu);
      len = 4;
      if (cp < 0x10000 || cp > 0x10FFFF) cp = 0xFFFD, len = 1;
    }
    i += len;
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600 here, which splits into 0xD83D and 0xDE00.
      cp -= 0x10000;
      out.push_back(static_cast<uint16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<uint16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<uint16_t>(cp));
    }
  }
  return out;
}

}  // namespace

int32_t StringHash(std::string_view utf8) {
  const std::vector<uint16_t> units = Utf16(utf8);
  // Units at even places feed h1, those at odd places h2: "ab" gives 177604 and 177607 before they
  // are combined. Unsigned arithmetic wraps, and the final cast can make the result negative.
  uint32_t h1 = 5381, h2 = 5381;
  for (size_t k = 0; k < units.size(); k += 2) {
    h1 = (h1 * 33u) ^ units[k];
    if (k + 1 < units.size()) h2 = (h2 * 33u) ^ units[k + 1];
  }
  return static_cast<int32_t>(h1 + h2 * 1566083941u);
}

std::string HashName(std::string_view utf8) { return std::to_string(StringHash(utf8)); }

Parsed Parse(std::string_view text) {
  Parsed p;
  p.lines.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  size_t start = 0;
  while (start <= text.size()) {
    size_t nl = text.find('\n', start);
    if (nl == std::string_view::npos) {
      if (start < text.size() || p.lines.empty()) p.lines.emplace_back(text.substr(start));
      break;
    }
    p.lines.emplace_back(text.substr(start, nl - start));
    start = nl + 1;
  }
  if (p.lines.size() == 1 && p.lines[0].empty()) p.lines.clear();
  bool sawCr = false;
  for (auto& line : p.lines)
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
      sawCr = true;
    }
  if (sawCr) p.problems.emplace_back("carriage returns before line feeds removed; the lines are read without them");

  p.rows.resize(p.lines.size());
  p.valid.assign(p.lines.size(), false);
  p.priority.assign(p.lines.size(), 0);
  for (size_t n = 0; n < p.lines.size(); ++n) {
    Row row;
    int fields = 0;
    std::string_view rest = p.lines[n];
    for (;;) {
      size_t tab = rest.find('\t');
      if (fields < kFields) row[static_cast<size_t>(fields)] = std::string(rest.substr(0, tab));
      ++fields;
      if (tab == std::string_view::npos) break;
      rest.remove_prefix(tab + 1);
    }
    auto where = [n] { return "line " + std::to_string(n) + ": "; };
    const char* kLeftOut = "; that line is left out";
    if (n == 0) {
      p.version = row[0];
      p.rows[0] = std::move(row);
      p.valid[0] = !p.version.empty();
      if (p.version.empty()) p.problems.push_back(where() + "the header has no version; its ads are read all the same");
      continue;
    }
    int32_t id = -1, priority = 0;
    if (fields < kFields) {
      p.problems.push_back(where() + "fewer than 7 fields (" + std::to_string(fields) + ")" + kLeftOut);
    } else if (!ParseWhole(row[kId], id) || id != static_cast<int32_t>(n)) {
      p.problems.push_back(where() + "the id '" + row[kId] + "' is not the line number" + kLeftOut);
    } else if (!ParseWhole(row[kPriority], priority)) {
      p.problems.push_back(where() + "the priority '" + row[kPriority] + "' is not a whole number" + kLeftOut);
    } else if (!engine::IsHttpUrl(row[kMediaUrl])) {
      p.problems.push_back(where() + "the media address is not http or https" + kLeftOut);
    } else if (!engine::IsHttpUrl(row[kStoreUrl])) {
      p.problems.push_back(where() + "the store address is not http or https" + kLeftOut);
    } else {
      p.rows[n] = std::move(row);
      p.valid[n] = true;
      p.priority[n] = priority;
    }
  }
  return p;
}

}  // namespace HouseAdFeed
