#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A key press as the backends and the driver deliver it. Letters and digits come as Char with
// their lower-case character; everything a game or the focus ring reads has its own code.
enum class KeyCode { Left, Right, Up, Down, Tab, Enter, Space, Back, Char };

struct KeyEvent {
  KeyCode code = KeyCode::Char;
  char ch = 0;  // 'a'..'z', '0'..'9' for Char
  bool shift = false;

  bool Is(char c) const { return code == KeyCode::Char && ch == c; }
  bool IsArrow() const {
    return code == KeyCode::Left || code == KeyCode::Right || code == KeyCode::Up || code == KeyCode::Down;
  }
};

// "left", "shift+tab", "enter", "space", "back" (or "escape"), "f", "1" …; nothing for a name
// that is not a key.
std::optional<KeyEvent> ParseKeyName(std::string_view name);
std::string KeyName(const KeyEvent& k);

// A component that takes keys: the topmost one whose node a finger could reach gets each key
// that the focus ring does not take. True when the key was used.
struct IKeyHandler {
  virtual ~IKeyHandler() = default;
  virtual bool OnKey(const KeyEvent& key) = 0;
};

}  // namespace engine
