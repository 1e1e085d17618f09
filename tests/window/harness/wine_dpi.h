#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace wintest {

// The DPI Wine gives the Windows programs of a prefix: the LogPixels value under
// HKCU\Control Panel\Desktop, which Wine reads before its default (HKCC\Software\Fonts, 96).
// It is the Windows game's counterpart of Xft.dpi, but it lives in the prefix every scenario
// shares, so a setting puts back what it found when it ends.
class WinePrefixDpi {
 public:
  // Sets `dpi` (0: no value, Wine's default) with `wine` (the words that run a Windows program
  // in the game's prefix) and the environment given, writing reg's output to `log`. Does
  // nothing when the prefix already holds that as far as this process knows: the other
  // sessions of this process put back what they set, and a prefix starts without the value.
  WinePrefixDpi(std::vector<std::string> wine,
                std::vector<std::pair<std::string, std::string>> environment, int dpi,
                std::filesystem::path log);
  ~WinePrefixDpi();
  WinePrefixDpi(const WinePrefixDpi&) = delete;
  WinePrefixDpi& operator=(const WinePrefixDpi&) = delete;

 private:
  // The value now in the prefix, if any.
  std::optional<int> Read();
  void Write(std::optional<int> dpi);
  // Runs `reg` with these arguments in the prefix; its output is appended to the log.
  std::string Reg(const std::vector<std::string>& arguments, bool mustSucceed);

  std::vector<std::string> wine_;
  std::vector<std::pair<std::string, std::string>> environment_;
  std::filesystem::path log_;
  bool changed_ = false;
  std::optional<int> previous_;
};

}  // namespace wintest
