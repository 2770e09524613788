/*
 * Turns the text of an automation script into checked lines of words. ParseLines reads the text
 * line by line, has SplitWords cut each line and hands the words to the caller's check, which may
 * itself be CheckTableLine or fall back on it. The first bad line ends the parse, and the good
 * lines before it are then still in the output.
 */
#include "app/driver/ScriptText.h"

#include <sstream>

#include "app/driver/Driver.h"

namespace app::driver {

bool SplitWords(const std::string& line, std::vector<std::string>& words, std::string& error) {
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    // A # counts only where a word would begin: a#b is one word, while a #b gives just a.
    if (c == '#') break;
    std::string w;
    if (c == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char d = line[i++];
        // Before other characters the backslash stays as it is, so \t in quotes is two characters.
        if (d == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
          w += line[i++];
        } else if (d == '\\' && i < line.size() && line[i] == 'n') {
          w += '\n';  // a line break inside a label's text
          ++i;
        } else if (d == '"') {
          closed = true;
          break;
        } else {
          w += d;
        }
      }
      if (!closed) {
        error = "unclosed quote";
        return false;
      }
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') w += line[i++];
    }
    // An empty "" lands here too and counts as an argument.
    words.push_back(std::move(w));
  }
  return true;
}

std::string CheckTableLine(const std::vector<std::string>& words) {
  const std::string& cmd = words[0];
  const Row* row = FindRow(cmd);
  if (!row) return "unknown command '" + cmd + "'";
  const int n = static_cast<int>(words.size()) - 1;
  // The count comes first, so a row's own check may index its required arguments.
  if (n < row->minArgs || n > row->maxArgs) return "wrong number of arguments for '" + cmd + "'";
  return row->check ? row->check(words) : "";
}

bool ParseLines(const std::string& text, const std::function<std::string(const std::vector<std::string>&)>& check,
                std::vector<ScriptLine>& out, std::string& error) {
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    ScriptLine l;
    l.number = number;
    std::string e;
    if (SplitWords(raw, l.words, e)) {
      if (l.words.empty()) continue;
      e = check(l.words);
    }
    if (!e.empty()) {
      error = "line " + std::to_string(number) + ": " + e;
      return false;
    }
    out.push_back(std::move(l));
  }
  return true;
}

}  // namespace app::driver
