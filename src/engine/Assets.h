#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Platform.h"

namespace engine {

// Where the game gets its build assets: sound clips (made by the art layer) and data files
// (tables, settings) read through a reader the backend binds, so game code never opens files.
class Assets {
 public:
  using ClipProvider = std::function<AudioClipRef(std::string_view name)>;
  using TextReader = std::function<std::optional<std::string>(std::string_view relativePath)>;

  static void SetClipProvider(ClipProvider p);
  // Null when no provider is bound or the name is unknown.
  static AudioClipRef Clip(std::string_view name);

  static void SetTextReader(TextReader r);
  // A file under the assets folder, e.g. "Localization.csv"; nullopt when missing.
  static std::optional<std::string> ReadText(std::string_view relativePath);
};

}  // namespace engine
