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

  // The command runs a Windows program (it names an .exe, to be started through Wine). The few
  // scenarios about the Linux build's own platform (its Xft.dpi scaling, its file accesses as
  // strace sees them) skip then; every other one runs the same against both builds.
  bool WindowsGame() const;
};

RunConfig& CurrentRunConfig();

}  // namespace wintest
