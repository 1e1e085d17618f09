#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace wintest {

// What the scenarios run against and where they leave their screenshots and logs. The
// scenarios themselves never name a binary, so the same list can drive another build of the
// game (a Windows one under Wine, say) by starting it with a different command.
struct RunConfig {
  std::vector<std::string> gameCommand;
  std::filesystem::path outputDirectory;
};

RunConfig& CurrentRunConfig();

}  // namespace wintest
