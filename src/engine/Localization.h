#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.h"

namespace engine {

// A table of texts by key, one column per language, read from CSV: a header line
// "Key,<language>,<language>..." then one row per key. Quoted fields may hold commas,
// doubled quotes and line breaks.
class LocalizationTable {
 public:
  // Returns false (and keeps what it had) when the text has no usable header. A row that opens
  // a quote it never closes is skipped, and `warning` says where; every other row is kept.
  bool LoadCsv(std::string_view csv, std::string* error = nullptr, std::string* warning = nullptr);
  const std::vector<std::string>& languages() const { return languages_; }
  bool HasLanguage(std::string_view language) const;
  bool HasKey(std::string_view key) const { return rows_.count(std::string(key)) > 0; }
  std::vector<std::string> Keys() const;

  const std::string& currentLanguage() const { return current_; }
  // Unknown names are refused (false) and the current language stays.
  bool SetLanguage(std::string_view language);
  // The text in the current language; empty cells fall back to `fallbackLanguage`, a missing
  // key gives the key itself.
  std::string Get(std::string_view key) const;
  std::string Get(std::string_view key, std::string_view language) const;

  std::string fallbackLanguage = "English";
  Event<> onLanguageChanged;

 private:
  std::vector<std::string> languages_;
  std::map<std::string, std::vector<std::string>, std::less<>> rows_;
  std::string current_;
};

// The named tables of the app ("Localization" and the kit's table).
class Localization {
 public:
  static LocalizationTable& Table(std::string_view name);
  static bool HasTable(std::string_view name);
  static void Reset();

  // The game's own table.
  static constexpr std::string_view kGameTable = "Localization";
  // The game table's text for key in its current language.
  static std::string Text(std::string_view key);
  // The same, or `fallback` while the table lacks the key.
  static std::string TextOr(std::string_view key, std::string_view fallback);
  // The game table's text for key with `n` put where the text holds "{0}", so each language
  // places the number itself ("Steps {0}", "第{0}关"). A text without "{0}" gets the number
  // after a space.
  static std::string TextWith(std::string_view key, long long n);
  // `n` in the current language's digits: the "Number.Digits" row holds the ten digits a
  // language writes; Latin digits where the row is missing or malformed.
  static std::string Digits(long long n);
};

// `pattern` with every "{0}" replaced by `value`.
std::string FillPlaceholder(std::string_view pattern, std::string_view value);
// The decimal text of `n`, written with `digits` (ten UTF-8 characters, 0 to 9); Latin digits
// when `digits` is not ten characters.
std::string WriteDigits(long long n, std::string_view digits);

// Where a CSV text went wrong: the line and the character column (both from 1) of a quote that
// is never closed; row 0 when nothing did.
struct CsvProblem {
  int row = 0;
  int column = 0;
};

// The records of a CSV text. A quote never closed drops only the record it opens: parsing goes
// on after the line it is on, and `problem` (if given) names the first such quote.
std::vector<std::vector<std::string>> ParseCsv(std::string_view text, CsvProblem* problem = nullptr);

}  // namespace engine
