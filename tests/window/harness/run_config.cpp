/*
 * Tells a Windows build of the game from a Linux one by whether any word of its command ends in
 * ".exe", case ignored, and splits off the words that start it under Wine. The configuration is
 * one instance shared by the whole process.
 */
#include "tests/window/harness/run_config.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace wintest {

namespace {

bool NamesExe(const std::string& word) {
  // A word shorter than ".exe" itself cannot end in it.
  if (word.size() < 4) return false;
  std::string end = word.substr(word.size() - 4);
  for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return end == ".exe";
}

}  // namespace

bool RunConfig::WindowsGame() const {
  return std::any_of(gameCommand.begin(), gameCommand.end(), NamesExe);
}

std::vector<std::string> RunConfig::WineCommand() const {
  const auto exe = std::find_if(gameCommand.begin(), gameCommand.end(), NamesExe);
  if (exe == gameCommand.end()) return {};
  // The words before the first .exe word: {"wine", "game.exe", "-x"} gives {"wine"}.
  return {gameCommand.begin(), exe};
}

std::string RunConfig::WhyNoDpi() const {
  if (!WindowsGame()) return "";
  const char* prefix = std::getenv("WINEPREFIX");
  // A set but empty WINEPREFIX counts as unset.
  if (prefix != nullptr && *prefix != '\0') return "";
  return "the Windows game reads the DPI from its Wine prefix, and without WINEPREFIX each "
         "Wine program gets a throwaway prefix of its own";
}

RunConfig& CurrentRunConfig() {
  static RunConfig config;
  return config;
}

}  // namespace wintest
