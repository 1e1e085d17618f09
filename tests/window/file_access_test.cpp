// The game keeps everything in memory: it reads no files of its own and writes none. What the
// platform reads for it (shared libraries, fonts, X resources and locale tables) is not the
// game's doing, and neither is a font cache that fontconfig may refresh.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "tests/window/expected_layout.h"
#include "tests/window/game_test.h"
#include "tests/window/harness/run_config.h"
#include "tests/window/player.h"

namespace wintest {
namespace {

class FileAccess : public GameTest {
 protected:
  void SetUp() override {
    RunConfig& config = CurrentRunConfig();
    if (config.WindowsGame()) {
      GTEST_SKIP() << "under Wine the trace is Wine's: its loader reads the prefix's DLLs and "
                      "its server rewrites the prefix's registry, and nothing tells the game's "
                      "own file use apart from theirs";
    }
    saved_ = config.gameCommand;
    trace_ = config.outputDirectory / "file-access.strace";
    home_ = config.outputDirectory / "file-access-home";
    std::filesystem::remove_all(home_);
    std::filesystem::create_directories(home_);
    std::vector<std::string> traced{
        "env", "HOME=" + home_.string(), "strace", "-f", "-qq", "-e", "trace=%file",
        "-o",  trace_.string()};
    traced.insert(traced.end(), saved_.begin(), saved_.end());
    config.gameCommand = traced;
    GameTest::SetUp();
  }
  void TearDown() override {
    GameTest::TearDown();  // closes the window: anything written at exit is in the trace too
    if (saved_.empty()) return;
    CurrentRunConfig().gameCommand = saved_;
  }

  std::vector<std::string> saved_;
  std::filesystem::path trace_;
  std::filesystem::path home_;
};

// Changes to the file system, and opens for writing.
bool Writes(const std::string& call) {
  static const std::regex writing(
      R"(O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|\b(mkdir|mkdirat|unlink|unlinkat|rename|renameat2?|creat|link|symlink|chmod|truncate)\()");
  return std::regex_search(call, writing);
}

bool PlatformBusiness(const std::string& call) {
  // Shared libraries, fonts and their caches, X resources, input-method and locale tables; and
  // fstat on a file already open.
  static const std::regex platform(
      R"(\.so[."]|/usr/(lib|share/(fonts|X11|locale|icons|fontconfig))|/etc/(fonts|ld\.so)|/var/cache/(fontconfig|libx11)|/\.cache/fontconfig|/\.config/fontconfig|/\.fontconfig|/\.fonts|/\.local/share/fonts|/\.X(defaults|Compose|authority)|/\.icons|/usr/local/share/fonts|/proc/self|/sys/|/dev/|execve\(|newfstatat\([0-9]+, "")");
  return std::regex_search(call, platform);
}

TEST_F(FileAccess, PlayingReadsAndWritesNoFilesOfItsOwn) {
  // A little of everything: a move, a rebuilt board, the About dialog.
  player::MoveTopDisc(Game(), StartingStacks(expected::StartDiscs), 1, 3);
  player::ClickButton(Game(), expected::HarderButton);
  const auto item = player::AboutMenuItem(Game());
  ASSERT_TRUE(item.has_value());
  Game().ClickScreen(*item);
  ASSERT_TRUE(Game().WaitForWindow(expected::AboutTitle).has_value());
  Game().TapKey(Key::Return);
  ASSERT_FALSE(Game().WaitForWindow(expected::AboutTitle, false).has_value());

  // The window closes in TearDown; end the game here instead so the trace is complete.
  Game().Screen().RequestClose(Game().MainWindow().id);
  ASSERT_TRUE(Game().WaitForExit(ChangeTimeout).has_value());

  std::ifstream trace(trace_);
  ASSERT_TRUE(trace) << "no trace at " << trace_;
  std::vector<std::string> writes, reads;
  int calls = 0;
  for (std::string line; std::getline(trace, line);) {
    ++calls;
    if (line.find("exited with") != std::string::npos) continue;
    if (Writes(line) && line.find("/.cache/fontconfig") == std::string::npos) {
      writes.push_back(line);
    } else if (!PlatformBusiness(line)) {
      reads.push_back(line);
    }
  }
  EXPECT_GT(calls, 10) << "the trace holds almost nothing: was the game traced at all?";
  auto join = [](const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    return all;
  };
  EXPECT_TRUE(writes.empty()) << join(writes);
  EXPECT_TRUE(reads.empty()) << join(reads);
  EXPECT_TRUE(std::filesystem::is_empty(home_)) << "something was left in the home folder";
}

}  // namespace
}  // namespace wintest
