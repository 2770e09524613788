#include "engine/KeyInput.h"

#include <array>
#include <utility>

namespace engine {

namespace {
constexpr std::array<std::pair<std::string_view, KeyCode>, 9> kNamed{{
    {"left", KeyCode::Left},
    {"right", KeyCode::Right},
    {"up", KeyCode::Up},
    {"down", KeyCode::Down},
    {"tab", KeyCode::Tab},
    {"enter", KeyCode::Enter},
    {"space", KeyCode::Space},
    {"back", KeyCode::Back},
    {"escape", KeyCode::Back},
}};
constexpr std::string_view kShift = "shift+";
}  // namespace

std::optional<KeyEvent> ParseKeyName(std::string_view name) {
  KeyEvent k;
  if (name.substr(0, kShift.size()) == kShift) {
    k.shift = true;
    name.remove_prefix(kShift.size());
  }
  for (const auto& [n, code] : kNamed)
    if (name == n) {
      k.code = code;
      return k;
    }
  if (name.size() == 1 && ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= '0' && name[0] <= '9'))) {
    k.code = KeyCode::Char;
    k.ch = name[0];
    return k;
  }
  return std::nullopt;
}

std::string KeyName(const KeyEvent& k) {
  std::string out = k.shift ? std::string(kShift) : std::string();
  if (k.code == KeyCode::Char) return out + k.ch;
  for (const auto& [n, code] : kNamed)
    if (code == k.code) return out + std::string(n);
  return out;
}

}  // namespace engine
