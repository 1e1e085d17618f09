// The game's resident memory over long play: what a first stretch of clicks or random input
// takes (allocator pools, font caches, the toolkit's buffers) it keeps, but ten times as much of
// the same must not take noticeably more. Read from the Linux game's own /proc entry.
//
// The clicks case runs with the others (about 13 seconds); the random-events case, about 6 minutes,
// runs on demand (--gtest_also_run_disabled_tests --gtest_filter='ResidentMemory.*'). The C
// library grows its heap 132 KiB at a time, 1.8 % of the whole, whenever a request finds no free
// block large enough, so whatever fills the heap's room between the figures shows. Two things
// did: freed blocks the allocator keeps for reuse, a few of each size (paints used to copy a
// damage region of many rectangles in blocks of as many sizes as the board has shapes, which is
// why the game now damages one rectangle), and Xlib's event queue, which keeps every entry it
// ever made (208 bytes each): input sent while a replay runs is read but not handled until the
// replay ends, so the queue grows to the longest backlog seen. Both cases reach that backlog on
// purpose before counting: a machine busy with other work had the game fall behind a burst of
// clicks further in the second stretch than in the first, and its heap grew by a step for the
// queue's entries alone. Each test prints both figures, split into anonymous memory
// and pages mapped from files, and leaves the game's smaps and heap at each figure beside the
// screenshots (tests/window/heap_walk reads the heaps).
#include <gtest/gtest.h>

#include <sys/syscall.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/window/board_picture.h"
#include "tests/window/expected_layout.h"
#include "tests/window/game_test.h"
#include "tests/window/harness/run_config.h"
#include "tests/window/player.h"

namespace wintest {
namespace {

// What the resident set may grow by between the first checkpoint and the second, ten times
// further on, in hundredths.
constexpr long GrowthLimitPercent = 1;
// Input events sent before the test waits for the game to have taken them in.
constexpr int Burst = 100;
// Clicks sent before it waits: a click is a move, a press and a release, and a burst of them
// stays well under the backlog the test builds up first.
constexpr int ClickBurst = Burst / 4;
constexpr std::chrono::milliseconds IdleCheck{2};

long ProcField(pid_t pid, const std::string& file, const std::string& field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(field.size()));
  }
  return -1;
}

// The game's user and system CPU time, in clock ticks.
long CpuTicks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(in, line);
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) stime = std::stol(field);
  }
  return utime + stime;
}

class ResidentMemory : public GameTest {
 protected:
  void SetUp() override {
    if (CurrentRunConfig().WindowsGame()) {
      GTEST_SKIP() << "Wine's launcher stands between the tests and the Windows game's process";
    }
    GameTest::SetUp();
  }

  // Input comes in bursts no faster than the game takes it in: Xlib keeps every entry its event
  // queue has ever held, so input sent faster than the game reads it (or while a replay waits on
  // the server, reading nothing) would measure the longest backlog the test built up rather
  // than the game. Returns once the game sits in its event loop's wait, which it enters only
  // with no event left to handle; a wait for the server's reply, inside a handler, is another
  // call. Checked twice, a moment apart.
  void WaitUntilIdle() {
    const std::string waiting = std::to_string(SYS_pselect6) + " ";
    const std::string file = "/proc/" + std::to_string(Game().GamePid()) + "/syscall";
    const auto inEventLoop = [&] {
      std::ifstream in(file);
      std::string line;
      std::getline(in, line);
      return line.rfind(waiting, 0) == 0;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int seen = 0;
    while (seen < 2 && std::chrono::steady_clock::now() < deadline) {
      seen = inEventLoop() ? seen + 1 : 0;
      std::this_thread::sleep_for(IdleCheck);
    }
  }

  // Once the game has handled all the input sent (its CPU time stands still for a moment), its
  // resident set in KiB.
  long SettledResidentKiB() {
    const pid_t pid = Game().GamePid();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    long before = CpuTicks(pid);
    while (std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      const long now = CpuTicks(pid);
      if (now == before) break;
      before = now;
    }
    // Which mapping grew, for whoever has to find out.
    ++checkpoints_;
    {
      std::ifstream in("/proc/" + std::to_string(pid) + "/smaps");
      std::ofstream out(FigureFile(".smaps"));
      out << in.rdbuf();
    }
    DumpHeap(pid);
    std::cout << "resident " << ProcField(pid, "status", "VmRSS:")
              << " KiB: " << ProcField(pid, "status", "RssAnon:") << " anonymous, "
              << ProcField(pid, "status", "RssFile:") << " mapped from files\n";
    return ProcField(pid, "status", "VmRSS:");
  }

  int checkpoints_ = 0;

  // Where what is saved at the current figure goes, beside the screenshots.
  std::filesystem::path FigureFile(const char* extension) const {
    return CurrentRunConfig().outputDirectory /
           (testing::UnitTest::GetInstance()->current_test_info()->name() + std::string(".") +
            std::to_string(checkpoints_) + extension);
  }

  // Xlib's queue keeps the entries of its longest backlog for good, and the input the scenarios
  // count comes in bursts of at most Burst events (ClickBurst clicks are fewer), each of which
  // may start a replay that holds the rest of its burst back until it ends. Three bursts' worth of pointer moves across the controls (each crossing
  // queues its enter and leave too) sent during an eight-disc replay, before anything is counted,
  // make a backlog no burst can outgrow; the figures then show what the rest of the input takes,
  // not how far into which burst a replay happened to start.
  void ReachLongestBacklog() {
    for (int i = 0; i < 4; ++i) player::ClickButton(Game(), expected::HarderButton);
    player::PressInRules(Game(), player::HiddenSpotCentre());
    Game().WaitFor(SolutionCaptionBlack);
    player::ClickButton(Game(), expected::SolutionButton);
    const Box content = expected::Content;
    for (int i = 0; i < 3 * Burst; ++i) {
      Game().MoveTo(
          {content.left + (i * 97) % content.width, content.top + (i * 61) % content.height});
    }
    WaitUntilIdle();
    for (int i = 0; i < 4; ++i) player::ClickButton(Game(), expected::EasierButton);
    WaitUntilIdle();
  }

  // The bytes of the game's heap at this figure, after a first line giving where it starts, so
  // that its allocator's blocks can be walked afterwards (tests/window/heap_walk).
  void DumpHeap(pid_t pid) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::string line;
    unsigned long start = 0, end = 0;
    while (std::getline(maps, line)) {
      if (line.find("[heap]") == std::string::npos) continue;
      std::istringstream range(line);
      char dash;
      range >> std::hex >> start >> dash >> end;
    }
    if (start == 0) return;
    std::vector<char> bytes(end - start);
    std::ifstream mem("/proc/" + std::to_string(pid) + "/mem", std::ios::binary);
    mem.seekg(static_cast<std::streamoff>(start));
    mem.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::ofstream out(FigureFile(".heap"), std::ios::binary);
    out << std::hex << start << "\n";
    out.write(bytes.data(), mem.gcount());
  }

  void ExpectLevelsOff(long first, long second, const char* what) {
    ASSERT_GT(first, 0) << "no resident set read";
    std::cout << what << ": " << first << " KiB, then " << second << " KiB ("
              << static_cast<double>(second - first) * 100.0 / static_cast<double>(first)
              << " %)\n";
    RecordProperty(std::string(what) + "_first_KiB", std::to_string(first));
    RecordProperty(std::string(what) + "_second_KiB", std::to_string(second));
    EXPECT_LT((second - first) * 100, first * GrowthLimitPercent)
        << "grew from " << first << " to " << second << " KiB";
    EXPECT_TRUE(Game().GameRunning()) << "the game ended";
  }
};

TEST_F(ResidentMemory, LevelsOffOverTenThousandDiscCountClicks) {
  const Point harder = Game().ClientOrigin() + expected::HarderButton.box.Centre();
  const Point easier = Game().ClientOrigin() + expected::EasierButton.box.Centre();
  const auto clicks = [&](int count) {
    // A disc more, a disc less: the board is rebuilt every time and never grows.
    for (int i = 0; i < count; ++i) {
      Game().ClickScreen(i % 2 == 0 ? harder : easier);
      if (i % ClickBurst == ClickBurst - 1) WaitUntilIdle();
    }
  };
  ReachLongestBacklog();
  clicks(1000);
  const long first = SettledResidentKiB();
  clicks(9000);
  const long second = SettledResidentKiB();
  ExpectLevelsOff(first, second, "clicks");
  EXPECT_EQ(BoardProblems(Game().Capture(), StartingStacks(expected::StartDiscs)), "");
}

TEST_F(ResidentMemory, DISABLED_LevelsOffOverAHundredThousandRandomEvents) {
  std::mt19937 random(14);
  const Box content = expected::Content;
  std::uniform_int_distribution<int> x(content.left, content.Right() - 1);
  std::uniform_int_distribution<int> y(content.top, content.Bottom() - 1);
  std::uniform_int_distribution<int> kind(0, 99);
  bool pressed = false;
  const auto events = [&](int count) {
    for (int i = 0; i < count; ++i) {
      const int k = kind(random);
      if (k < 70) {
        Game().MoveTo({x(random), y(random)});
      } else if (k < 90) {
        pressed ? Game().Release(1) : Game().Press(1);
        pressed = !pressed;
      } else if (k < 95) {
        Game().TapKey(Key::Tab);
      } else {
        Game().TapKey(Key::Space);
      }
      if (i % Burst == Burst - 1) WaitUntilIdle();
    }
  };
  // Shorter runs, to look into a step sooner: BRISAQUE_RANDOM_EVENTS="10000 30000".
  int firstCount = 10000, secondCount = 100000;
  if (const char* counts = std::getenv("BRISAQUE_RANDOM_EVENTS"); counts != nullptr) {
    std::istringstream(counts) >> firstCount >> secondCount;
  }
  ReachLongestBacklog();
  events(firstCount);
  const long first = SettledResidentKiB();
  events(secondCount - firstCount);
  const long second = SettledResidentKiB();
  ExpectLevelsOff(first, second, "random events");
}

}  // namespace
}  // namespace wintest
