// Runs the real-window scenarios against the game command given on the command line
// ("--game PROGRAM [ARGUMENTS...]" after the GoogleTest flags), or against the game this build
// made when none is given. "--output FOLDER" before it puts the shots and logs there, for a
// caller that plays a game of its own (an installed copy) beside the usual runs.
#include <gtest/gtest.h>

#include <cstring>
#include <iostream>

#include "tests/window/harness/run_config.h"
#include "tests/window/harness/x11_harness.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  wintest::RunConfig& config = wintest::CurrentRunConfig();
  config.outputDirectory = WINDOW_TEST_OUTPUT_DIR;
  bool outputGiven = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--output") == 0 && i + 1 < argc) {
      config.outputDirectory = argv[++i];
      outputGiven = true;
      continue;
    }
    if (std::strcmp(argv[i], "--game") == 0) {
      config.gameCommand.assign(argv + i + 1, argv + argc);
      break;
    }
    std::cerr << "unknown argument: " << argv[i] << "\n";
    return 2;
  }
  if (config.gameCommand.empty()) config.gameCommand = {BRISAQUE_GAME};
  // The two builds' runs may go side by side: each keeps its shots and logs apart.
  if (config.WindowsGame() && !outputGiven) config.outputDirectory /= "wine";
  // Wine leaves its server and system processes behind its programs; as their adopter, the
  // sessions can wait for them and end them.
  wintest::AdoptOrphans();
  return RUN_ALL_TESTS();
}
