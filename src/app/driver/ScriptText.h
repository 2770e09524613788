#pragma once
#include <functional>
#include <string>
#include <vector>

namespace app::driver {

// One line of an automation script, split into words ("quoted text" is one word).
struct ScriptLine {
  int number = 0;
  std::vector<std::string> words;
};

// Splits one line into words: blanks separate them, "quoted text" is one word (with \" \\ and
// \n inside), and # starts a comment. False with error on an unclosed quote.
bool SplitWords(const std::string& line, std::vector<std::string>& words, std::string& error);

// The check of a line for a command of the table: its name, its argument count and the
// row's own check. Empty when fine, else the message.
std::string CheckTableLine(const std::vector<std::string>& words);

// Splits and checks a whole script before anything runs, keeping the lines that have words.
// On a bad line, returns false and sets error to "line N: ...".
bool ParseLines(const std::string& text, const std::function<std::string(const std::vector<std::string>&)>& check,
                std::vector<ScriptLine>& out, std::string& error);

}  // namespace app::driver
