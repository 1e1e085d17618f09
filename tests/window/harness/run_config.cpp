#include "tests/window/harness/run_config.h"

#include <algorithm>
#include <cctype>

namespace wintest {

bool RunConfig::WindowsGame() const {
  return std::any_of(gameCommand.begin(), gameCommand.end(), [](const std::string& word) {
    if (word.size() < 4) return false;
    std::string end = word.substr(word.size() - 4);
    for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return end == ".exe";
  });
}

RunConfig& CurrentRunConfig() {
  static RunConfig config;
  return config;
}

}  // namespace wintest
