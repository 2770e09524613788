#include "engine/Localization.h"

#include <algorithm>
#include <memory>

namespace engine {

std::vector<std::vector<std::string>> ParseCsv(std::string_view text) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string field;
  bool quoted = false, any = false;
  size_t i = 0;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") i = 3;  // byte-order mark
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (quoted) {
      if (c == '"') {
        if (i + 1 < text.size() && text[i + 1] == '"') {
          field += '"';
          ++i;
        } else {
          quoted = false;
        }
      } else {
        field += c;
      }
      continue;
    }
    if (c == '"') {
      quoted = true;
      any = true;
    } else if (c == ',') {
      row.push_back(std::move(field));
      field.clear();
      any = true;
    } else if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      if (any || !field.empty()) {
        row.push_back(std::move(field));
        rows.push_back(std::move(row));
      }
      row.clear();
      field.clear();
      any = false;
    } else {
      field += c;
      any = true;
    }
  }
  if (any || !field.empty()) {
    row.push_back(std::move(field));
    rows.push_back(std::move(row));
  }
  return rows;
}

bool LocalizationTable::LoadCsv(std::string_view csv, std::string* error) {
  auto rows = ParseCsv(csv);
  if (rows.empty() || rows[0].size() < 2) {
    if (error) *error = "no header line with at least one language column";
    return false;
  }
  std::vector<std::string> langs(rows[0].begin() + 1, rows[0].end());
  std::map<std::string, std::vector<std::string>, std::less<>> table;
  for (size_t r = 1; r < rows.size(); ++r) {
    auto& row = rows[r];
    if (row.empty() || row[0].empty()) continue;
    std::vector<std::string> cells(langs.size());
    for (size_t c = 1; c < row.size() && c - 1 < cells.size(); ++c) cells[c - 1] = row[c];
    table[row[0]] = std::move(cells);
  }
  languages_ = std::move(langs);
  rows_ = std::move(table);
  if (current_.empty() || !HasLanguage(current_)) current_ = HasLanguage(fallbackLanguage) ? fallbackLanguage : languages_[0];
  return true;
}

bool LocalizationTable::HasLanguage(std::string_view language) const {
  return std::find(languages_.begin(), languages_.end(), language) != languages_.end();
}

std::vector<std::string> LocalizationTable::Keys() const {
  std::vector<std::string> k;
  for (auto& [key, _] : rows_) k.push_back(key);
  return k;
}

bool LocalizationTable::SetLanguage(std::string_view language) {
  if (!HasLanguage(language)) return false;
  bool changed = current_ != language;
  current_ = std::string(language);
  if (changed) onLanguageChanged.Invoke();
  return true;
}

std::string LocalizationTable::Get(std::string_view key) const { return Get(key, current_); }

std::string LocalizationTable::Get(std::string_view key, std::string_view language) const {
  auto it = rows_.find(key);
  if (it == rows_.end()) return std::string(key);
  auto col = [&](std::string_view lang) -> const std::string* {
    auto l = std::find(languages_.begin(), languages_.end(), lang);
    if (l == languages_.end()) return nullptr;
    const std::string& s = it->second[static_cast<size_t>(l - languages_.begin())];
    return s.empty() ? nullptr : &s;
  };
  if (auto* s = col(language)) return *s;
  if (auto* s = col(fallbackLanguage)) return *s;
  return std::string(key);
}

namespace {
std::map<std::string, std::unique_ptr<LocalizationTable>, std::less<>>& Tables() {
  static std::map<std::string, std::unique_ptr<LocalizationTable>, std::less<>> t;
  return t;
}
}  // namespace

LocalizationTable& Localization::Table(std::string_view name) {
  auto& t = Tables();
  auto it = t.find(name);
  if (it == t.end()) it = t.emplace(std::string(name), std::make_unique<LocalizationTable>()).first;
  return *it->second;
}

bool Localization::HasTable(std::string_view name) { return Tables().count(name) > 0; }

std::string Localization::Text(std::string_view key) { return Table(kGameTable).Get(key); }

std::string Localization::TextOr(std::string_view key, std::string_view fallback) {
  auto& table = Table(kGameTable);
  return table.HasKey(key) ? table.Get(key) : std::string(fallback);
}
void Localization::Reset() { Tables().clear(); }

}  // namespace engine
