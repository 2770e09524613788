#pragma once
#include <string>
#include <string_view>

namespace engine {

// The device-language name the game uses ("Portuguese", "Chinese (Traditional)" ...) for a
// POSIX locale ("pt_BR.UTF-8") or a BCP 47 tag ("zh-Hant-TW"); English for unknown codes.
std::string LanguageFromLocale(std::string_view locale);

}  // namespace engine
