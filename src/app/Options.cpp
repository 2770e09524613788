/*
 * Turns the command line into an Options struct and holds the help text. ParseOptions walks the
 * words once, left to right, and returns at the first bad one, so the struct may be partly filled
 * when an error comes back. Number texts go through the two strict parsers, which accept a value
 * only if it uses up the whole word. Rules that involve two options are tested after the walk,
 * which makes their order on the command line irrelevant.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace app {

namespace {
// from_chars skips no blanks and takes no plus sign. The end pointer must reach the end of the
// text, so "12x" fails at the x; an empty or overflowing number fails through the error code.
bool ParseInt(const std::string& s, long long& v) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
// Plain decimal seconds: "nan", "inf", hex floats, a sign or anything after the number are refused.
std::optional<double> ParseSeconds(const std::string& s, double max) {
  double d = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), d, std::chars_format::fixed);
  // The sign is tested on the text because "-0" parses to negative zero, which is not below 0. In
  // fixed format "1e3" stops at the e and is refused as trailing text.
  if (s.empty() || s[0] == '-' || r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
  if (!std::isfinite(d) || d < 0 || d > max) return std::nullopt;
  return d;
}

constexpr double kMaxAdsDelay = 3600;

}  // namespace

// The limits and defaults quoted here are plain text: change them together with the checks in
// ParseOptions and the initial values in Options.
std::string UsageText() {
  return "Usage: pocket-puzzles [options]\n"
         "\n"
         "  --help                 show this text and exit\n"
         "  --version              print the version and exit\n"
         "  --data-dir DIR         folder of the saved progress (default: $XDG_DATA_HOME/pocket-puzzles\n"
         "                         or ~/.local/share/pocket-puzzles)\n"
         "  --config FILE          build settings to use instead of assets/config.json\n"
         "  --lang NAME            device language, e.g. English, Portuguese, \"Chinese (Simplified)\"\n"
         "  --offline              behave as if there were no internet connection\n"
         "  --ads fill|nofill      the test ad network fills every request, or none\n"
         "  --ads-delay SECONDS    how long the test ad network takes to fill (default 1)\n"
         "  --scene NAME           open this scene at start (e.g. Gallery) instead of the loading screen\n"
         "  --seed N               seed of the random source (default: a new one each launch, named in\n"
         "                         the log so a game can be replayed)\n"
         "  --window WxH           window size in pixels, 100 to 10000 a side (default: the last size\n"
         "                         chosen, else 540x960 fitted to the screen)\n"
         "  --verbose              print the game's log lines on the terminal too (default: warnings\n"
         "                         and errors; the full log is in the data folder)\n"
         "  --gpu                  draw through the graphics card (default: the software renderer)\n"
         "  --headless             run without a window (needs --script)\n"
         "  --script FILE          play the automation script FILE (with --headless)\n";
}

std::string ParseOptions(const std::vector<std::string>& args, Options& o) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves the loop's own index onto the value, so the next round starts after it. The following
    // word is taken whatever it looks like, even if it begins with dashes.
    auto value = [&](std::string& dst) -> bool {
      if (i + 1 >= args.size()) return false;
      dst = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--gpu") {
      o.gpu = true;
    } else if (a == "--offline") {
      o.offline = true;
    } else if (a == "--script") {
      if (!value(o.script)) return "--script needs a file";
    } else if (a == "--data-dir") {
      if (!value(o.dataDir) || o.dataDir.empty()) return "--data-dir needs a folder";
    } else if (a == "--config") {
      if (!value(o.configPath)) return "--config needs a file";
    } else if (a == "--lang") {
      if (!value(o.lang) || o.lang.empty()) return "--lang needs a language name";
    } else if (a == "--scene") {
      if (!value(o.scene) || o.scene.empty()) return "--scene needs a scene name";
    } else if (a == "--ads") {
      if (!value(v) || (v != "fill" && v != "nofill")) return "--ads takes fill or nofill";
      o.adsFill = v == "fill";
    } else if (a == "--ads-delay") {
      if (!value(v)) return "--ads-delay needs seconds";
      const auto seconds = ParseSeconds(v, kMaxAdsDelay);
      if (!seconds) return "--ads-delay needs a number of seconds from 0 to " + std::to_string(int(kMaxAdsDelay));
      o.adsDelay = static_cast<float>(*seconds);
    } else if (a == "--seed") {
      long long n = 0;
      // Negative numbers are refused before the cast to unsigned, which would turn -1 into a huge
      // seed.
      if (!value(v) || !ParseInt(v, n) || n < 0) return "--seed needs a whole number >= 0";
      o.seed = static_cast<uint64_t>(n);
    } else if (a == "--window") {
      if (!value(v)) return "--window needs WxH";
      auto x = v.find('x');
      long long w = 0, h = 0;
      // The first x splits the text: "540x960" gives 540 and 960, while "540x960x2" leaves "960x2"
      // for the height and fails. The range test also keeps the casts to int below from losing
      // digits.
      if (x == std::string::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) || w < 100 ||
          h < 100 || w > 10000 || h > 10000)
        return "--window needs WxH with each side from 100 to 10000 pixels, e.g. 540x960";
      o.width = static_cast<int>(w);
      o.height = static_cast<int>(h);
      // Set even when the size equals the default, since the desktop start uses it to ignore the
      // kept size and skip fitting to the display.
      o.windowChosen = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else {
      return "unknown option '" + a + "' (see --help)";
    }
  }
  // Help and version are exempt from both pairing rules, so they work beside an incomplete command
  // line.
  if (o.headless && o.script.empty() && !o.help && !o.version) return "--headless needs --script FILE";
  if (!o.headless && !o.script.empty() && !o.help && !o.version)
    return "--script plays only without a window: add --headless (pocket-puzzles --headless --script FILE)";
  return "";
}

}  // namespace app
