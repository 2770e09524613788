#pragma once
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/driver/ScriptText.h"

namespace app {

using driver::ScriptLine;

// Splits and checks a whole script before anything runs. On a bad line, returns false and
// sets `error` to "line N: ...".
bool ParseScript(const std::string& text, std::vector<ScriptLine>& out, std::string& error);

// Plays a script headless. Exit codes: 0 every expectation held, 1 an expectation failed,
// 2 the script could not be understood or a command could not run.
int RunScript(const std::string& text, const Options& options, std::ostream& out, std::ostream& err);

class Runner;

// A script played piece by piece on one game: each Feed runs its lines where the last piece
// stopped, so a caller can read what a piece printed (a dump-board) before writing the next.
// Line numbers count within each piece. Feed returns the exit code RunScript would.
class ScriptSession {
 public:
  ScriptSession(const Options& options, std::ostream& out, std::ostream& err);
  ~ScriptSession();
  ScriptSession(const ScriptSession&) = delete;
  ScriptSession& operator=(const ScriptSession&) = delete;
  int Feed(const std::string& text);

 private:
  std::ostream& err_;
  std::unique_ptr<Runner> runner_;
};

}  // namespace app
