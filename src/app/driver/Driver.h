#pragma once
// The automation driver's command table. Each command is one row: its name, how many
// arguments it takes, when it may run, a check of its arguments (run before anything plays)
// and its action. Rows come in per-area lists that register themselves at start-up, so a
// game adds its commands in its own file (see MinesCommands.cpp) without touching a shared list.
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class World;
class Node;
}  // namespace engine

namespace app {
class AppHost;
}

namespace app::driver {

using Args = std::vector<std::string>;  // the command's words; [0] is its name

// What a running script offers a row's action.
class Session {
 public:
  virtual ~Session() = default;
  virtual engine::World& world() = 0;
  virtual AppHost& host() = 0;
  virtual std::ostream& out() = 0;
  // A failed expectation: prints "FAIL line N: what", returns 1.
  virtual int Fail(const std::string& what) = 0;
  // A command that could not run: prints "error: line N: what", returns 2.
  virtual int Error(const std::string& what) = 0;
  // Runs n frames of 1/60 s (fewer if the game quits).
  virtual void Frames(long long n) = 0;
};

enum class When { BeforeLaunch, AfterLaunch, AnyTime };

struct Row {
  std::string name;
  int minArgs = 0;
  int maxArgs = 0;
  When when = When::AnyTime;
  // Checks the arguments' shapes before the script runs: empty when fine, else the message.
  std::function<std::string(const Args&)> check;
  // Runs the command: 0 to go on, 1 a failed expectation, 2 an error.
  std::function<int(Session&, const Args&)> run;
};

// Adds an area's rows to the table; a name given twice is a programming error (aborts).
// Returns true so a file can register from a static initializer.
bool AddRows(std::vector<Row> rows);
// The row of a command, or null.
const Row* FindRow(std::string_view name);

// dump-board is one row for every game: each game adds how it prints its board. A dump
// returns false when its game's screen is not the one open; true when it printed the board
// (its lines, then "end"). dump-board fails like an expectation when no game answers.
using BoardDump = std::function<bool(Session&)>;
bool AddBoardDump(std::string game, BoardDump dump);
// Runs the dumps; false when no game's screen is open.
bool DumpOpenBoard(Session& s);

// Argument shapes shared by the rows.
bool ToInt(const std::string& s, long long& v);
bool ToFloat(const std::string& s, double& v);
bool IsBool(const std::string& s);
// A check that accepts only the given words for argument `index`.
std::function<std::string(const Args&)> OneOf(size_t index, std::vector<std::string> words, std::string message);

}  // namespace app::driver
