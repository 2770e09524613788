#include "app/driver/Driver.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace app::driver {

namespace {
// A function-local table: rows register from static initializers in any order.
std::map<std::string, Row, std::less<>>& Table() {
  static std::map<std::string, Row, std::less<>> table;
  return table;
}
std::map<std::string, BoardDump>& Dumps() {
  static std::map<std::string, BoardDump> dumps;
  return dumps;
}
}  // namespace

bool AddBoardDump(std::string game, BoardDump dump) {
  Dumps().insert_or_assign(std::move(game), std::move(dump));
  return true;
}

bool DumpOpenBoard(Session& s) {
  for (auto& [game, dump] : Dumps())
    if (dump(s)) return true;
  return false;
}

bool AddRows(std::vector<Row> rows) {
  for (Row& r : rows) {
    const std::string name = r.name;
    if (!Table().emplace(name, std::move(r)).second) {
      std::fprintf(stderr, "driver command '%s' registered twice\n", name.c_str());
      std::abort();
    }
  }
  return true;
}

const Row* FindRow(std::string_view name) {
  auto it = Table().find(name);
  return it == Table().end() ? nullptr : &it->second;
}

bool ToInt(const std::string& s, long long& v) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool ToFloat(const std::string& s, double& v) {
  // strtod, not stod: the web build has no exceptions, and a bad number must not abort it.
  if (s.empty() || std::isspace(static_cast<unsigned char>(s[0]))) return false;
  char* end = nullptr;
  errno = 0;
  v = std::strtod(s.c_str(), &end);
  // "nan" and "inf" are numbers to strtod, never to a script.
  return end == s.c_str() + s.size() && errno != ERANGE && std::isfinite(v);
}

bool IsBool(const std::string& s) { return s == "true" || s == "false"; }

std::function<std::string(const Args&)> OneOf(size_t index, std::vector<std::string> words, std::string message) {
  return [index, words = std::move(words), message = std::move(message)](const Args& a) -> std::string {
    for (const std::string& w : words)
      if (a[index] == w) return "";
    return message;
  };
}

}  // namespace app::driver
