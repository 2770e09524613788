#include "engine/Http.h"

#include <cctype>

namespace engine {

bool IsHttpUrl(std::string_view url) {
  auto starts = [&](std::string_view scheme) {
    if (url.size() <= scheme.size()) return false;
    for (size_t i = 0; i < scheme.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
  };
  size_t hostAt = starts("http://") ? 7 : starts("https://") ? 8 : 0;
  if (hostAt == 0) return false;
  // A host must follow; control characters and blanks never belong in an address.
  if (hostAt >= url.size() || url[hostAt] == '/' || url[hostAt] == '?' || url[hostAt] == '#') return false;
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  return true;
}

}  // namespace engine
