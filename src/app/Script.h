#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "app/Options.h"

namespace app {

// One line of an automation script, split into words ("quoted text" is one word).
struct ScriptLine {
  int number = 0;
  std::vector<std::string> words;
};

// Splits and checks a whole script before anything runs. On a bad line, returns false and
// sets `error` to "line N: ...".
bool ParseScript(const std::string& text, std::vector<ScriptLine>& out, std::string& error);

// Plays a script headless. Exit codes: 0 every expectation held, 1 an expectation failed,
// 2 the script could not be understood or a command could not run.
int RunScript(const std::string& text, const Options& options, std::ostream& out, std::ostream& err);

}  // namespace app
