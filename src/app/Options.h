#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool help = false;
  bool version = false;
  bool headless = false;
  std::string script;
  std::string dataDir;     // empty: the user's data folder
  std::string configPath;  // overrides assets/config.json
  std::string lang;        // device language override, e.g. "Portuguese"
  bool offline = false;
  std::string scene;       // open this scene instead of the loading screen
  std::optional<uint64_t> seed;
  int width = 540, height = 960;
  bool windowChosen = false;  // --window given
  bool verbose = false;       // every log line on the terminal
  bool gpu = false;  // draw through the GPU instead of the software renderer
  bool adsFill = true;
  std::optional<float> adsDelay;
};

// Returns an error text for a bad command line, empty on success.
std::string ParseOptions(const std::vector<std::string>& args, Options& out);
std::string UsageText();

}  // namespace app
