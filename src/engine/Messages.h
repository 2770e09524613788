#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Broadcast by message name: every registered handler of a name is called, in registration
// order. Owners unregister with the token when they go away.
class Messages {
 public:
  using Handler = std::function<void()>;
  static int Register(std::string_view name, Handler handler);
  static void Unregister(int token);
  // Returns how many handlers answered.
  static int Send(std::string_view name);
  static void Reset();
};

}  // namespace engine
