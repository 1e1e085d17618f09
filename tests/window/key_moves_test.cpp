// Playing without a mouse: the peg keys 1, 2, 3 take and put discs, Escape puts one back, F1
// shows the help; and keys typed into the rules box leave the game alone.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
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

using KeyMoves = GameTest;

Key PegKey(int peg) {
  return peg == 1 ? Key::Digit1 : peg == 2 ? Key::Digit2 : Key::Digit3;
}

// Where the top disc of `peg` is drawn while the keys hold it: raised straight up from its
// place by at least its own height, still centred on the peg. Nothing when it is not drawn
// there.
std::optional<Box> RaisedDisc(const Frame& frame, const Stacks& stacks, int peg) {
  const Box home = TopDiscBox(stacks, peg);
  for (int rise = expected::DiscHeight; home.top - rise >= 0; ++rise) {
    const Box raised = home.Offset({0, -rise});
    if (DiscDrawingProblems(frame, raised).empty()) return raised;
  }
  return std::nullopt;
}

// What is wrong with the board shown as `peg`'s top disc in the keys' hold: every other disc
// at rest in its place, that one raised above its stack. Empty when it is right.
std::string RaisedProblems(const Frame& frame, const Stacks& stacks, int peg) {
  const std::optional<Box> raised = RaisedDisc(frame, stacks, peg);
  if (!raised) return "no disc drawn raised above peg " + std::to_string(peg);
  Stacks rest = stacks;
  rest.Peg(peg).pop_back();
  int area = 0;
  for (int p = 1; p <= 3; ++p) {
    const std::vector<int>& discs = rest.Peg(p);
    for (std::size_t slot = 0; slot < discs.size(); ++slot) {
      const Box box = DiscBox(p, static_cast<int>(slot), discs[slot]);
      const std::string problems = DiscDrawingProblems(frame, box);
      if (!problems.empty()) return "the disc at " + Describe(box) + ": " + problems;
      area += (box.width - 2) * (box.height - 2);
    }
  }
  // No other yellow: the place the disc was taken from is empty, no disc was added.
  const int yellow = frame.Count(expected::Content, IsYellow) - frame.Count(*raised, IsYellow);
  if (yellow != area) {
    return std::to_string(yellow) + " yellow pixels besides the raised disc, where the discs " +
           Describe(rest) + " have " + std::to_string(area);
  }
  return {};
}

bool ShowsRaised(const Frame& frame, const Stacks& stacks, int peg) {
  return RaisedProblems(frame, stacks, peg).empty();
}

TEST_F(KeyMoves, ThirtyKeyPressesSolveFourDiscsAndShowFifteen) {
  const std::optional<Frame> won =
      player::PlayShortestSolution(Game(), "keys", [&](const PegMove& move) {
        Game().TapKey(PegKey(move.from));
        Game().TapKey(PegKey(move.to));
      });
  ASSERT_TRUE(won);
  Game().SaveScreenshot("won");
  const Image zero = CounterPicture(StartFrame());
  EXPECT_EQ(CounterPicture(*won),
            player::CounterAfterMoves(Game(), zero, expected::StartDiscs, 15));
}

TEST_F(KeyMoves, TheFirstKeyRaisesTheTopDiscAndEscapePutsItBackCounted) {
  const Stacks start = StartingStacks(expected::StartDiscs);
  Game().TapKey(Key::Digit1);
  const Frame held = Game().WaitFor([&](const Frame& f) { return ShowsRaised(f, start, 1); });
  Game().SaveScreenshot("raised");
  ASSERT_EQ(RaisedProblems(held, start, 1), "");
  const Image zero = CounterPicture(StartFrame());
  EXPECT_EQ(CounterPicture(held), zero) << "taking a disc up counted a move";

  Game().TapKey(Key::Escape);
  const Frame back = Game().WaitFor(
      [&](const Frame& f) { return ShowsBoard(f, start) && CounterPicture(f) != zero; });
  EXPECT_EQ(BoardProblems(back, start), "");
  EXPECT_EQ(CounterPicture(back), player::CounterAfterMoves(Game(), zero, expected::StartDiscs, 1));
}

// A peg key held down a moment too long, as the keyboard repeats it: the disc is taken once
// and stays held, not put down and taken again with every repeat.
TEST_F(KeyMoves, AHeldPegKeyTakesTheDiscOnce) {
  const Stacks start = StartingStacks(expected::StartDiscs);
  Game().Screen().KeyDown(Key::Digit1);
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  Game().Screen().KeyUp(Key::Digit1);
  const Frame held = Game().WaitFor([&](const Frame& f) { return ShowsRaised(f, start, 1); });
  EXPECT_EQ(RaisedProblems(held, start, 1), "");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const Frame later = Game().Capture();
  EXPECT_EQ(RaisedProblems(later, start, 1), "") << "the held disc did not stay held";
  EXPECT_EQ(CounterPicture(later), CounterPicture(StartFrame())) << "a repeat counted a move";
}

// A peg key held while another program takes the keyboard, and let go there: the game never
// sees that release, yet the key's next press back in the game is a press, not a repeat.
TEST_F(KeyMoves, AKeyLetGoInAnotherProgramPlaysWhenPressedAgain) {
  if (CurrentRunConfig().WindowsGame()) {
    GTEST_SKIP() << "without a window manager, Wine gives a window the keyboard back some time "
                    "after it is told to, and nothing outside it shows when: a key pressed "
                    "before then is lost whatever the game does";
  }
  const Stacks start = StartingStacks(expected::StartDiscs);
  x11::XScreen& screen = Game().Screen();
  const x11::WindowId window = Game().MainWindow().id;
  screen.FocusWindow(window);
  screen.KeyDown(Key::Digit1);
  const Frame held = Game().WaitFor([&](const Frame& f) { return ShowsRaised(f, start, 1); });
  ASSERT_EQ(RaisedProblems(held, start, 1), "");
  screen.FocusWindow(0);
  screen.KeyUp(Key::Digit1);
  screen.FocusWindow(window);
  Game().TapKey(Key::Digit1);
  const Frame down = Game().WaitFor([&](const Frame& f) { return ShowsBoard(f, start); });
  EXPECT_EQ(BoardProblems(down, start), "") << "the press back in the game was dropped";
}

TEST_F(KeyMoves, ARefusedKeyMoveSendsTheDiscBackAndCounts) {
  Stacks stacks = StartingStacks(expected::StartDiscs);
  Game().TapKey(Key::Digit1);
  Game().TapKey(Key::Digit3);
  Apply(stacks, {1, 3});
  const Image zero = CounterPicture(StartFrame());
  const Frame first = Game().WaitFor(
      [&](const Frame& f) { return ShowsBoard(f, stacks) && CounterPicture(f) != zero; });
  ASSERT_EQ(BoardProblems(first, stacks), "");
  // The 80 disc onto the 70 one, by the keypad's keys this time (with Num Lock on, as the
  // keypad types digits only then).
  Game().TapKey(Key::NumLock);
  Game().TapKey(Key::Keypad1);
  ASSERT_TRUE(ShowsRaised(Game().WaitFor([&](const Frame& f) { return ShowsRaised(f, stacks, 1); }),
                          stacks, 1))
      << "the keypad's 1 took no disc";
  Game().TapKey(Key::Keypad3);
  Game().TapKey(Key::NumLock);
  const Frame refused = Game().WaitFor([&](const Frame& f) {
    return ShowsBoard(f, stacks) && CounterPicture(f) != CounterPicture(first);
  });
  EXPECT_EQ(BoardProblems(refused, stacks), "");
  EXPECT_EQ(CounterPicture(refused),
            player::CounterAfterMoves(Game(), zero, expected::StartDiscs, 2));
}

// A keypad key as xdotool types it with Num Lock off: Num Lock turned on around it, and off
// again before the key is let go. Windows then names the key's release as another key (Page
// Down for the keypad's 3) and keeps the keypad key down in its key state for good, which once
// lost every later press of it.
void TypeKeypadKeyAsXdotoolDoes(GameSession& game, Key key) {
  x11::XScreen& screen = game.Screen();
  screen.KeyDown(Key::NumLock);
  screen.KeyDown(key);
  screen.KeyUp(Key::NumLock);
  screen.KeyDown(Key::NumLock);
  screen.KeyUp(Key::NumLock);
  screen.KeyUp(key);
}

TEST_F(KeyMoves, KeypadKeysLetGoAfterNumLockStillPlayEveryMove) {
  const auto keypad = [](int peg) {
    return peg == 1 ? Key::Keypad1 : peg == 2 ? Key::Keypad2 : Key::Keypad3;
  };
  EXPECT_TRUE(player::PlayShortestSolution(Game(), "keypad", [&](const PegMove& move) {
    TypeKeypadKeyAsXdotoolDoes(Game(), keypad(move.from));
    TypeKeypadKeyAsXdotoolDoes(Game(), keypad(move.to));
  }));
}

TEST_F(KeyMoves, F1ShowsTheHelpAndEscapeOrEnterClosesIt) {
  const Stacks start = StartingStacks(expected::StartDiscs);
  for (const Key close : {Key::Escape, Key::Return}) {
    SCOPED_TRACE(close == Key::Escape ? "closed by Escape" : "closed by Enter");
    Game().TapKey(Key::F1);
    const auto dialog = Game().WaitForWindow(expected::HelpTitle);
    ASSERT_TRUE(dialog.has_value()) << "no \"" << expected::HelpTitle << "\" window appeared";
    const Box& window = dialog->bounds;
    // A few lines of dark text.
    const Frame open = Game().WaitFor(
        window, [&](const Frame& f) { return f.Screen().Count(window, IsDarkInk) > 500; });
    EXPECT_GT(open.Screen().Count(window, IsDarkInk), 500) << "the help shows no text";
    Game().SaveScreenshot("help");
    Game().TapKey(close);
    EXPECT_FALSE(Game().WaitForWindow(expected::HelpTitle, false).has_value())
        << "the help is still shown";
    const Frame after = Game().WaitFor([&](const Frame& f) {
      return ShowsBoard(f, start) && CounterPicture(f) == CounterPicture(StartFrame());
    });
    EXPECT_EQ(BoardProblems(after, start), "");
    EXPECT_EQ(CounterPicture(after), CounterPicture(StartFrame())) << "the help counted a move";
  }
}

// Typed into the read-only rules box, none of these keys may reach a command or the window:
// the board stays as it was and the game keeps running. The press on the hidden spot after
// them shows, by its visible toggle, that the keys before it have all been handled. The peg
// keys still act while the box has the focus, as they do wherever it is.
TEST_F(KeyMoves, KeysInTheRulesBoxChangeNothingAndNeverCloseTheGame) {
  const Stacks start = StartingStacks(expected::StartDiscs);
  const Image zero = CounterPicture(StartFrame());
  player::PressInRules(Game(), {300, 140});
  const Key typed[] = {Key::Escape, Key::Return,  Key::Space,   Key::Return,  Key::Return,
                       Key::Left,   Key::Right,   Key::Up,      Key::Down,    Key::BackSpace,
                       Key::Delete, Key::LetterA, Key::LetterQ, Key::LetterX, Key::Space,
                       Key::Escape, Key::Return,  Key::Space,   Key::Return};
  for (const Key key : typed) Game().TapKey(key);
  ASSERT_TRUE(Game().GameRunning()) << "the keys closed the game";
  const auto& spot = expected::HiddenSpot;
  player::PressInRules(Game(), {spot.left + 2, spot.top + 2});
  const Frame after = Game().WaitFor(SolutionCaptionBlack);
  ASSERT_TRUE(Game().GameRunning()) << "the keys closed the game";
  ASSERT_TRUE(SolutionCaptionBlack(after)) << "the press on the hidden spot was not handled";
  EXPECT_EQ(BoardProblems(after, start), "") << "the keys changed the board";
  EXPECT_EQ(CounterPicture(after), zero) << "the keys changed the counter";

  Game().TapKey(Key::Digit1);
  const Frame held = Game().WaitFor([&](const Frame& f) { return ShowsRaised(f, start, 1); });
  EXPECT_EQ(RaisedProblems(held, start, 1), "") << "a peg key in the rules box took no disc";
  Game().TapKey(Key::Escape);
  const Frame back = Game().WaitFor([&](const Frame& f) { return ShowsBoard(f, start); });
  EXPECT_EQ(BoardProblems(back, start), "");
  EXPECT_TRUE(Game().GameRunning());
}

}  // namespace
}  // namespace wintest
