#pragma once
// Crash reports: a fatal signal or an uncaught exception writes a short report (what
// happened, a backtrace) into <data folder>/crashes/ before the process dies; the next launch
// logs each report it finds once.
#include <string>
#include <vector>

namespace backends::net {


// Installs the handlers for this process, writing into dataDir + "/crashes".
bool InstallCrashReporter(const std::string& dataDir);
// Reports not seen before (logged, then marked as seen); their file names.
std::vector<std::string> ReportEarlierCrashes(const std::string& dataDir);

}  // namespace backends::net
