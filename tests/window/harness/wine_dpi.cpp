/*
 * Sets the LogPixels value in a Wine prefix for the life of an object and puts back what was there
 * when the object ends. Every access goes through Reg, which runs Wine's reg tool, logs its output
 * and gives up after a minute. A process-wide stack of settings tells a new object what the prefix
 * holds without asking it: a constructor that changes the value pushes it and its destructor pops
 * it, so objects must end in the reverse order of their making.
 */
#include "tests/window/harness/wine_dpi.h"

#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "tests/window/harness/x11_harness.h"

namespace wintest {

namespace {

constexpr const char* DesktopKey = R"(HKCU\Control Panel\Desktop)";
constexpr std::chrono::milliseconds RegTimeout{60000};

// What this process has set in the prefix, innermost setting last: a session started while
// another one's setting stands (an unscaled game beside a scaled one) must undo it for its game.
std::vector<int>& Settings() {
  // An entry of 0 stands for no value.
  static std::vector<int> settings;
  return settings;
}

}  // namespace

WinePrefixDpi::WinePrefixDpi(std::vector<std::string> wine,
                             std::vector<std::pair<std::string, std::string>> environment, int dpi,
                             std::filesystem::path log)
    : wine_(std::move(wine)), environment_(std::move(environment)), log_(std::move(log)) {
  // With nothing set by this process, the prefix is taken to have no value (0).
  const int standing = Settings().empty() ? 0 : Settings().back();
  // Nothing is written or pushed then, and changed_ stays false, so the destructor leaves the
  // prefix alone.
  if (dpi == standing) return;
  // Read before writing, so the destructor can restore the exact earlier value, or remove the
  // value if there was none.
  previous_ = Read();
  // A dpi of 0 or less removes the value rather than writing it.
  Write(dpi > 0 ? std::optional<int>(dpi) : std::nullopt);
  Settings().push_back(dpi);
  changed_ = true;
}

WinePrefixDpi::~WinePrefixDpi() {
  if (!changed_) return;
  // Popped before the write, so the stack is right even when the write fails.
  Settings().pop_back();
  try {
    Write(previous_);
  } catch (const std::exception& e) {
    // A destructor must not throw, so a failed restore only goes to the log.
    std::ofstream(log_, std::ios::app)
        << "[window_tests] could not put LogPixels back: " << e.what() << "\n";
  }
}

std::optional<int> WinePrefixDpi::Read() {
  // "    LogPixels    REG_DWORD    0xc0" when there is one; reg fails when there is none.
  const std::string output = Reg({"query", DesktopKey, "/v", "LogPixels"}, false);
  std::smatch match;
  static const std::regex value(R"(LogPixels\s+REG_DWORD\s+0x([0-9a-fA-F]+))");
  if (!std::regex_search(output, match, value)) return std::nullopt;
  // reg shows the value in hex: 0xc0 gives 192.
  return std::stoi(match[1].str(), nullptr, 16);
}

void WinePrefixDpi::Write(std::optional<int> dpi) {
  if (dpi) {
    Reg({"add", DesktopKey, "/v", "LogPixels", "/t", "REG_DWORD", "/d", std::to_string(*dpi), "/f"},
        true);
  } else if (Read()) {
    Reg({"delete", DesktopKey, "/v", "LogPixels", "/f"}, true);
  }
}

std::string WinePrefixDpi::Reg(const std::vector<std::string>& arguments, bool mustSucceed) {
  std::vector<std::string> command = wine_;
  command.emplace_back("reg");
  command.insert(command.end(), arguments.begin(), arguments.end());
  // reg writes to a side file, so this run's output alone can be returned, then appended to the
  // log.
  const std::filesystem::path output = log_.string() + ".last";
  ChildProcess reg(ProcessOptions{
      .command = command,
      .environment = environment_,
      .inheritedFd = std::nullopt,
      .log = output,
  });
  const auto status = reg.WaitForExit(RegTimeout);
  std::stringstream text;
  text << std::ifstream(output).rdbuf();
  std::filesystem::remove(output);
  // The output is logged before the status is checked, so a run that times out or fails still
  // leaves it in the log.
  std::ofstream log(log_, std::ios::app);
  log << "[window_tests] reg";
  for (const std::string& word : arguments) log << " " << word;
  log << "\n" << text.str();
  if (!status) {
    reg.Stop();
    throw std::runtime_error("wine reg did not end in time; see " + log_.string());
  }
  log << "[window_tests] " << Describe(*status) << "\n";
  // Only a normal exit with code 0 counts as success; a signal or any other code throws.
  if (mustSucceed && !(status->exited && status->code == 0)) {
    throw std::runtime_error("wine reg failed (" + Describe(*status) + "); see " + log_.string());
  }
  return text.str();
}

}  // namespace wintest
