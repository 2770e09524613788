#pragma once
#include <optional>
#include <string>

class ButtonsMother;

namespace riddle {

// The riddle board open on the hub's board screen, or null when none is shown.
ButtonsMother* OpenBoard();
// The open board as text for the automation driver ("dump-board"), or nullopt.
std::optional<std::string> DumpOpenBoard();

}  // namespace riddle
