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
  // scenarios about the Linux build's own platform (its file accesses as strace sees them) skip
  // then; every other one runs the same against both builds.
  bool WindowsGame() const;
  // The words before the .exe: the command that runs a Windows program in the game's prefix,
  // for running Wine's own tools (reg) there. Empty when the game is not a Windows one.
  std::vector<std::string> WineCommand() const;
  // Why the desktop's DPI cannot reach the game, if it cannot: the Windows game reads it from
  // its Wine prefix, which is set for the game only when every Wine program of the run shares
  // the one WINEPREFIX names (without it, scripts/wine-run makes a new prefix for each).
  std::string WhyNoDpi() const;
};

RunConfig& CurrentRunConfig();

}  // namespace wintest
