#pragma once
#include <string>
#include <string_view>

namespace engine {

// Appends `text` as a JSON string literal; control characters are escaped, so the result
// never breaks a line.
void AppendJsonString(std::string& out, std::string_view text);

}  // namespace engine
