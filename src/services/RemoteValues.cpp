#include "services/RemoteValues.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <charconv>

namespace RemoteValues {

namespace {
std::string_view Trim(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}
// Lowers only a, so b must be given in lower case.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
  return true;
}
}  // namespace

std::optional<bool> ParseBool(std::string_view text) {
  text = Trim(text);
  if (EqualsNoCase(text, "true")) return true;
  if (EqualsNoCase(text, "false")) return false;
  return std::nullopt;
}

std::optional<int32_t> ParseInt(std::string_view text) {
  text = Trim(text);
  const bool plus = !text.empty() && text.front() == '+';
  if (plus) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  // from_chars takes a minus but no plus, so the plus is removed above; this check then refuses
  // "+-5", which would otherwise read as -5.
  if (!std::isdigit(static_cast<unsigned char>(text.front())) && (plus || text.front() != '-')) return std::nullopt;
  int32_t v = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  // Both parts matter: 2147483648 sets an error for overflow, while "12x" parses 12 but stops
  // before the end.
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
  return v;
}

std::optional<Values> ParseDocument(std::string_view json, std::string& error, std::string& skipped) {
  nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
  if (doc.is_discarded()) {
    error = "not valid JSON";
    return std::nullopt;
  }
  if (!doc.is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  Values out;
  for (auto& [key, value] : doc.items()) {
    if (value.is_string()) {
      out.emplace(key, value.get<std::string>());
    } else if (value.is_boolean() || value.is_number_integer()) {
      // Read by the key's own text rule, as the same value written as text would be.
      out.emplace(key, value.dump());
    } else {
      if (!skipped.empty()) skipped += ", ";
      skipped += key;
    }
  }
  return out;
}

}  // namespace RemoteValues
