#include "engine/Localization.h"

#include <algorithm>
#include <memory>

namespace engine {

namespace {

// Characters, not bytes, so the column matches what an editor shows for UTF-8 text.
int ColumnOf(std::string_view text, size_t lineStart, size_t at) {
  // UTF-8 continuation bytes (10xxxxxx) are not counted, so a two-byte letter moves the column by
  // one.
  int column = 1;
  for (size_t i = lineStart; i < at; ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++column;
  return column;
}

}  // namespace

// One pass with two states, inside and outside quotes. `any` records that the current row has had
// a character, comma or quote, so a blank line gives no row while a lone "," gives two empty
// fields.
std::vector<std::vector<std::string>> ParseCsv(std::string_view text, CsvProblem* problem) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string field;
  bool quoted = false, any = false;
  size_t i = 0;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") i = 3;  // byte-order mark
  int line = 1;
  size_t lineStart = i;
  // Where the open quote is, to start again after its line if it is never closed.
  int quoteLine = 0;
  size_t quoteAt = 0, quoteLineStart = 0;
  for (;; ++i) {
    if (i >= text.size()) {
      if (!quoted) break;
      // A quote never closed would swallow every later row: that row alone is dropped.
      if (problem && problem->row == 0) *problem = {quoteLine, ColumnOf(text, quoteLineStart, quoteAt)};
      const size_t end = text.find_first_of("\r\n", quoteAt);
      row.clear();
      field.clear();
      quoted = any = false;
      if (end == std::string_view::npos) break;
      i = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
      line = quoteLine + 1;
      lineStart = i;
      if (i >= text.size()) break;
    }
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
        // Up to the next quote in one piece (a big table is mostly text).
        size_t end = text.find('"', i);
        if (end == std::string_view::npos) end = text.size();
        field.append(text.substr(i, end - i));
        for (size_t k = i; k < end; ++k) {
          const char ck = text[k];
          // A "\r\n" pair counts once, at its '\n'; a lone '\r' is a line break too.
          if (ck == '\n' || (ck == '\r' && (k + 1 >= text.size() || text[k + 1] != '\n'))) {
            ++line;
            lineStart = k + 1;
          }
        }
        // The loop's ++i then lands on the next quote, or on the end of the text, where the open
        // quote is handled.
        i = end - 1;
      }
      continue;
    }
    if (c == '"') {
      quoted = true;
      any = true;
      quoteLine = line;
      quoteAt = i;
      quoteLineStart = lineStart;
    } else if (c == ',') {
      row.push_back(std::move(field));
      field.clear();
      any = true;
    } else if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      ++line;
      lineStart = i + 1;
      if (any || !field.empty()) {
        row.push_back(std::move(field));
        rows.push_back(std::move(row));
      }
      row.clear();
      field.clear();
      any = false;
    } else {
      size_t end = text.find_first_of("\",\r\n", i);
      if (end == std::string_view::npos) end = text.size();
      field.append(text.substr(i, end - i));
      any = true;
      i = end - 1;
    }
  }
  if (any || !field.empty()) {
    row.push_back(std::move(field));
    rows.push_back(std::move(row));
  }
  return rows;
}

// Everything is built in locals and moved into the members once the header is accepted, which is
// how a failed load keeps the old table. The warning is written before that check, so it is set or
// emptied on failure too.
bool LocalizationTable::LoadCsv(std::string_view csv, std::string* error, std::string* warning) {
  CsvProblem problem;
  auto rows = ParseCsv(csv, &problem);
  if (warning)
    *warning = problem.row == 0 ? std::string()
                                : "row " + std::to_string(problem.row) + ", column " + std::to_string(problem.column) +
                                      ": a quoted field is not closed; that row is skipped";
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
    // A short row leaves its missing cells empty, cells past the last language are dropped, and a
    // repeated key replaces the earlier row.
    for (size_t c = 1; c < row.size() && c - 1 < cells.size(); ++c) cells[c - 1] = std::move(row[c]);
    table[row[0]] = std::move(cells);
  }
  languages_ = std::move(langs);
  rows_ = std::move(table);
  // The chosen language survives a reload if the new table still has it; next comes the fallback
  // language, then the first column.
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
  // Invoked after current_ is set, so handlers that call Get already read the new language.
  if (changed) onLanguageChanged.Invoke();
  return true;
}

std::string LocalizationTable::Get(std::string_view key) const { return Get(key, current_); }

std::string LocalizationTable::Get(std::string_view key, std::string_view language) const {
  auto it = rows_.find(key);
  if (it == rows_.end()) return std::string(key);
  // Gives null for an unknown language and for an empty cell alike. With English as fallback
  // holding "Play" and an empty German cell, asking for German returns "Play".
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
  // An unknown name creates an empty table, after which HasTable is true for it. The returned
  // reference is valid until Reset.
  if (it == t.end()) it = t.emplace(std::string(name), std::make_unique<LocalizationTable>()).first;
  return *it->second;
}

bool Localization::HasTable(std::string_view name) { return Tables().count(name) > 0; }

std::string Localization::Text(std::string_view key) { return Table(kGameTable).Get(key); }

std::string Localization::TextOr(std::string_view key, std::string_view fallback) {
  auto& table = Table(kGameTable);
  // The key is tested first because Get answers a missing key with the key itself, which could not
  // be told from a real text.
  return table.HasKey(key) ? table.Get(key) : std::string(fallback);
}
void Localization::Reset() { Tables().clear(); }

std::string FillPlaceholder(std::string_view pattern, std::string_view value) {
  static constexpr std::string_view kMark = "{0}";
  std::string out;
  size_t from = 0;
  for (size_t at = pattern.find(kMark); at != std::string_view::npos; at = pattern.find(kMark, from)) {
    out.append(pattern.substr(from, at - from)).append(value);
    from = at + kMark.size();
  }
  return out.append(pattern.substr(from));
}

std::string Localization::TextWith(std::string_view key, long long n) {
  const std::string text = Text(key);
  const std::string number = std::to_string(n);
  if (text.find("{0}") == std::string::npos) return text + " " + number;
  return FillPlaceholder(text, number);
}

namespace {
// The UTF-8 characters of s; empty when s is not well formed.
std::vector<std::string_view> Utf8Chars(std::string_view s) {
  std::vector<std::string_view> out;
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    const size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) return {};
    for (size_t k = 1; k < len; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return {};
    out.push_back(s.substr(i, len));
    i += len;
  }
  return out;
}
}  // namespace

std::string WriteDigits(long long n, std::string_view digits) {
  const std::string latin = std::to_string(n);
  const auto glyphs = Utf8Chars(digits);
  if (glyphs.size() != 10) return latin;
  std::string out;
  for (char c : latin) {
    if (c >= '0' && c <= '9') out.append(glyphs[static_cast<size_t>(c - '0')]);
    else out.push_back(c);
  }
  return out;
}

std::string Localization::Digits(long long n) {
  auto& table = Table(kGameTable);
  const std::string digits = table.HasKey("Number.Digits") ? table.Get("Number.Digits") : std::string();
  return WriteDigits(n, digits);
}

}  // namespace engine
