/*
 * Starts the desktop program: it parses the options, then prints help or the version, runs a
 * script headless or goes on to the desktop run. Bad options or an unreadable script exit with 2;
 * otherwise the run's own result is the exit code.
 */
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/AppHost.h"
#include "app/Desktop.h"
#include "app/InputFile.h"
#include "app/Options.h"
#include "app/Script.h"
#include "engine/Log.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  app::Options opt;
  std::string err = app::ParseOptions(args, opt);
  if (!err.empty()) {
    std::cerr << "pocket-puzzles: " << err << "\n";
    return 2;
  }
  // Help wins when both help and version are given.
  if (opt.help) {
    std::cout << app::UsageText();
    return 0;
  }
  if (opt.version) {
    std::cout << "pocket-puzzles " << PP_VERSION << "\n";
    return 0;
  }
  if (opt.verbose) engine::Log::SetEchoLevel(engine::LogLevel::Info);
  app::BindNativeAssets();
  if (opt.headless) {
    std::string error;
    const auto text = app::ReadInputFile(opt.script, app::kMaxScriptBytes, error);
    if (!text) {
      std::cerr << "pocket-puzzles: script '" << opt.script << "' " << error << "\n";
      return 2;
    }
    return app::RunScript(*text, opt, std::cout, std::cerr);
  }
  return app::RunDesktop(opt);
}
