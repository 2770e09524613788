#include <fstream>
#include <iostream>
#include <sstream>

#include "app/AppHost.h"
#include "app/Desktop.h"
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
    std::ifstream in(opt.script, std::ios::binary);
    if (!in) {
      std::cerr << "pocket-puzzles: cannot read script '" << opt.script << "'\n";
      return 2;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return app::RunScript(text.str(), opt, std::cout, std::cerr);
  }
  return app::RunDesktop(opt);
}
