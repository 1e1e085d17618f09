// Playing from the keyboard: the peg keys, Escape and F1, fed to the main window's one key entry
// as every back end feeds them, and judged against the board they leave.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "forms/keyboard.h"
#include "tests/support/board_inspector.h"
#include "tests/support/headless.h"
#include "tests/support/play.h"

namespace {

namespace keys = forms::keys;

// The peg keys are the digits 1 to 3, taken as offsets from Digit0; the table also plays the
// keypad's digits, Numpad0 plus 1 to 3, as the same pegs.
constexpr forms::KeyCode Peg1 = keys::Digit0 + 1, Peg2 = keys::Digit0 + 2, Peg3 = keys::Digit0 + 3;
// Slot k of a peg has its top at BaseLine minus k times DiscHeight: the bottom disc's top is 201 -
// 17 = 184, the fourth's 201 - 68 = 133; a key hold raises a disc by one DiscHeight.
constexpr int DiscHeight = 17;
constexpr int BaseLine = 201;

// Disc indices on each peg, bottom up (0 is the widest).
using Stacks = std::vector<std::vector<int>>;

// Each test gets its own headless game: board reads the form's state, player finds pegs and top
// discs, and helpShown counts the help dialogs opened.
class KeyMoves : public ::testing::Test {
 protected:
  KeyMoves() {
    // Runs while a modal dialog is up: only the help dialog is counted and closed with its OK
    // button, so that the F1 press returns; any other dialog is left alone.
    game.platform->whileModal = [this](forms::Form& dialog) {
      if (&dialog == game.help) {
        ++helpShown;
        game.help->OKButton->Click();
      }
    };
  }

  // A key tapped: pressed and let go, so that the next press of it is not taken for a repeat.
  bool Key(forms::KeyCode key, forms::ShiftState shift = 0) {
    // KeyDown's result tells whether the form took the key; false means it is left to the focused
    // control.
    const bool taken = form.KeyDown(key, shift);
    form.KeyUp(key);
    return taken;
  }

  // Where the stacks put each disc; empty when the board shows exactly them.
  std::string Differences(const Stacks& stacks) {
    // Pegs are checked 1 to 3 and the first mismatch is returned: the disc count first, then each
    // slot bottom up must be centred on its peg and have the top its slot gives.
    for (int n = 1; n <= 3; ++n) {
      const std::vector<int>& stack = stacks[static_cast<std::size_t>(n - 1)];
      if (board.Peg(n).count != static_cast<int>(stack.size())) {
        return "peg " + std::to_string(n) + " holds " + std::to_string(board.Peg(n).count);
      }
      for (std::size_t slot = 0; slot < stack.size(); ++slot) {
        const forms::Shape& disc = board.Disc(stack[slot]);
        // slot is zero-based, so slot 0 is the first slot: 201 - 17 = 184.
        const int top = BaseLine - DiscHeight * static_cast<int>(slot + 1);
        if (disc.Left() != board.CentredLeft(player.PegShape(n), disc) || disc.Top() != top) {
          return "disc " + std::to_string(stack[slot]) + " is not in slot " +
                 std::to_string(slot + 1) + " of peg " + std::to_string(n);
        }
      }
    }
    return {};
  }

  HeadlessGame game;
  TForm1& form = *game.form;
  BoardInspector board{form};
  Player player{form};
  int helpShown = 0;
};

TEST_F(KeyMoves, PegKeysPlayByTheRulesOfTheMouse) {
  auto& pointer = form.Pointer();
  const auto pressTopOf = [&](int peg) {
    const forms::Shape& disc = player.TopDisc(peg);
    pointer.Press(forms::MouseButton::Left, forms::shift::Left, disc.Left() + disc.Width() / 2,
                  disc.Top() + 5);
  };
  const auto moveOver = [&](int peg) {
    pointer.Move(forms::shift::Left, player.PegShape(peg).Left() + 12, 60);
  };
  const auto releaseMouse = [&] {
    pointer.Release(forms::MouseButton::Left, 0, player.PegShape(2).Left() + 12, 60);
  };
  // Each case starts from a reset board of four discs, indices 0 to 3 on peg 1, runs setup, then
  // actions; counter is Label2's text and moves the board's move count, which differ once the
  // solution has played.
  struct Case {
    const char* what;
    std::function<void()> setup;
    std::vector<std::function<void()>> actions;
    std::string counter;
    int moves;
    Stacks stacks;
  };
  const auto keysThen = [&](std::vector<forms::KeyCode> codes) {
    std::vector<std::function<void()>> actions;
    for (const forms::KeyCode code : codes) actions.emplace_back([this, code] { Key(code); });
    return actions;
  };
  // Greyed commands do nothing, so Solution (Button4) and step (Button5) are enabled by hand.
  const auto solve = [&] {
    form.Button4->SetEnabled(true);
    form.Button5->SetEnabled(true);
  };
  const Stacks start{{0, 1, 2, 3}, {}, {}};
  const Case cases[] = {
      {"onto an empty peg", [] {}, keysThen({Peg1, Peg3}), "1", 1, {{0, 1, 2}, {}, {3}}},
      {"onto a wider disc, keypad keys",
       [&] {
         // Disc 3 goes to peg 3, then disc 2 to peg 2; keypad 3 then 2 lays disc 3 on disc 2 as
         // the third move.
         Key(Peg1), Key(Peg3);
         Key(Peg1), Key(Peg2);
       },
       keysThen({keys::Numpad0 + 3, keys::Numpad0 + 2}),
       "3",
       3,
       {{0, 1}, {2, 3}, {}}},
      {"onto a narrower disc: back home, counted",
       [&] { Key(Peg1), Key(Peg3); },
       keysThen({Peg1, Peg3}),
       "2",
       2,
       {{0, 1, 2}, {}, {3}}},
      {"back on its own peg, counted", [] {}, keysThen({Peg1, Peg1}), "1", 1, start},
      {"Escape puts it back, counted", [] {}, keysThen({Peg1, keys::Escape}), "1", 1, start},
      {"a first key on an empty peg does nothing", [] {}, keysThen({Peg2, Peg3}), "0", 0, start},
      {"Escape with nothing held does nothing", [] {}, keysThen({keys::Escape}), "0", 0, start},
      {"after Solution keys do nothing",
       [&] {
         // The full replay shows 15 moves for four discs as "15*" while the move count stays 0,
         // and the keys that follow change nothing.
         solve();
         form.Button4->Click();
       },
       keysThen({Peg3, Peg1, Peg3, Peg2, keys::Escape}),
       "15*",
       0,
       {{}, {}, {0, 1, 2, 3}}},
      {"while stepping keys do nothing",
       [&] {
         // One step moves the narrowest disc to peg 2, as for an even disc count; the keys that
         // follow change nothing.
         solve();
         form.Button5->Click();
       },
       keysThen({Peg1, Peg3, Peg2, Peg1, keys::Escape}),
       "1*",
       0,
       {{0, 1, 2}, {3}, {}}},
      {"a mouse press during a key hold is ignored",
       [&] { Key(Peg1); },
       {[&] { pressTopOf(1); }, [&] { moveOver(2); }, releaseMouse, [&] { Key(Peg3); }},
       "1",
       1,
       {{0, 1, 2}, {}, {3}}},
      {"peg keys and Escape during a drag are ignored",
       [&] {
         pressTopOf(1);
         moveOver(2);
       },
       {[&] { Key(Peg3); }, [&] { Key(keys::Escape); }, [&] { Key(Peg3); }, releaseMouse},
       "1",
       1,
       {{0, 1, 2}, {3}, {}}},
  };
  // Button1 resets the board before each case, so every case starts from start; SCOPED_TRACE names
  // the case on any failure.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    form.Button1->Click();
    c.setup();
    for (const auto& action : c.actions) {
      action();
      // A key hold is a press not yet released, so the board is at rest only without one.
      if (pointer.Captured() == nullptr) {
        EXPECT_EQ(board.BrokenInvariant(), "");
      }
    }
    // At the end of every case no disc may be left held or dragged.
    EXPECT_EQ(pointer.Captured(), nullptr);
    EXPECT_FALSE(board.Dragging());
    EXPECT_EQ(form.Label2->Caption(), c.counter);
    EXPECT_EQ(board.MoveCount(), c.moves);
    EXPECT_EQ(Differences(c.stacks), "");
    EXPECT_EQ(board.BrokenInvariant(), "");
  }
  // No key in this test is F1, so the help must never have opened.
  EXPECT_EQ(helpShown, 0);
}

// With three discs the top of peg 1 is disc 2; a keypad peg key is taken, holds that disc, and
// raises it straight up by DiscHeight.
TEST_F(KeyMoves, TheHeldDiscIsRaisedStraightUpByItsHeightAndTheMouseCannotMoveIt) {
  form.Button3->Click();  // three discs
  forms::Shape& top = player.TopDisc(1);
  const int left = top.Left(), line = top.Top();
  EXPECT_TRUE(Key(keys::Numpad0 + 1));
  EXPECT_TRUE(form.Pointer().HeldByKeys());
  EXPECT_EQ(form.Pointer().Captured(), &top);
  EXPECT_EQ(top.Left(), left);
  EXPECT_EQ(top.Top(), line - DiscHeight);
  // The mouse passing over it, or over the disc below, moves nothing.
  auto& pointer = form.Pointer();
  pointer.Move(0, top.Left() + 3, top.Top() + 3);
  pointer.Move(forms::shift::Left, 300, 40);
  // Disc 1 is the one just under the held disc on peg 1.
  const forms::Shape& below = board.Disc(1);
  pointer.Move(0, below.Left() + 3, below.Top() + 3);
  pointer.Move(0, 200, 20);
  EXPECT_EQ(top.Left(), left);
  EXPECT_EQ(top.Top(), line - DiscHeight);
  // Putting it on peg 3 wins nothing yet; its place there is the first slot.
  EXPECT_TRUE(Key(Peg3));
  EXPECT_EQ(Differences({{0, 1}, {}, {2}}), "");
}

TEST_F(KeyMoves, OtherKeysAndModifiedPegKeysAreLeftToTheFocusedControl) {
  // Keys outside 1 to 3 (Digit0, Digit0 + 4, keypad 9), Escape with nothing held, and editing or
  // navigation keys all return false.
  for (const forms::KeyCode key :
       {keys::Return, keys::Space, keys::Tab, keys::Left, keys::A, keys::Backspace, keys::Delete,
        keys::Escape, keys::Digit0, keys::Digit0 + 4, keys::Numpad0 + 9}) {
    EXPECT_FALSE(Key(key)) << key;
  }
  // A peg key with Ctrl or Alt is not taken and holds nothing.
  EXPECT_FALSE(Key(Peg1, forms::shift::Ctrl));
  EXPECT_FALSE(Key(Peg1, forms::shift::Alt));
  EXPECT_EQ(form.Pointer().Captured(), nullptr);
  // Shift alone is part of typing the digit on some keyboards.
  EXPECT_TRUE(Key(Peg1, forms::shift::Shift));
  EXPECT_TRUE(form.Pointer().HeldByKeys());
}

TEST_F(KeyMoves, F1ShowsTheHelpOnlyWithNoDiscHeldAndChangesNothing) {
  // Disc 3 moves to peg 3 as move 1; stacks is the board every later step must leave unchanged.
  Key(Peg1), Key(Peg3);
  const Stacks stacks{{0, 1, 2}, {}, {3}};
  // With nothing held, F1 is taken and opens the help, which the fixture closes at once.
  EXPECT_TRUE(Key(keys::F1));
  EXPECT_EQ(helpShown, 1);
  // Held by the keys, then by the mouse: the help waits, and the disc stays held.
  Key(Peg3);
  EXPECT_TRUE(Key(keys::F1));
  EXPECT_EQ(helpShown, 1);
  EXPECT_TRUE(form.Pointer().HeldByKeys());
  // Escape puts the disc home as move 2; the mouse press then holds the same disc, and letting go
  // at the same point puts it home as move 3.
  Key(keys::Escape);
  const forms::Shape& disc = player.TopDisc(3);
  form.Pointer().Press(forms::MouseButton::Left, 0, disc.Left() + 2, disc.Top() + 2);
  Key(keys::F1);
  EXPECT_EQ(helpShown, 1);
  form.Pointer().Release(forms::MouseButton::Left, 0, disc.Left() + 2, disc.Top() + 2);
  EXPECT_EQ(form.Label2->Caption(), "3");
  EXPECT_EQ(Differences(stacks), "");
  EXPECT_EQ(board.BrokenInvariant(), "");
}

TEST_F(KeyMoves, ThirtyKeyPressesSolveFourDiscsInFifteenMoves) {
  const int solution[][2] = {{1, 2}, {1, 3}, {2, 3}, {1, 2}, {3, 1}, {3, 2}, {1, 2}, {1, 3},
                             {2, 3}, {2, 1}, {3, 1}, {2, 3}, {1, 2}, {1, 3}, {2, 3}};
  for (const auto& [from, to] : solution) {
    EXPECT_EQ(form.Label1->Caption(), "");
    Key(keys::Digit0 + static_cast<forms::KeyCode>(from));
    Key(keys::Digit0 + static_cast<forms::KeyCode>(to));
  }
  EXPECT_EQ(form.Label2->Caption(), "15");
  EXPECT_EQ(form.Label1->Caption(), board::WinMessage);
  EXPECT_EQ(Differences({{}, {}, {0, 1, 2, 3}}), "");
}

// Built without the fixture, so no modal handler is set; nothing here opens a dialog.
TEST(PointerRouterKeys, CancellingAKeyHoldReleasesItWhereTheKeysPutIt) {
  HeadlessGame game;
  TForm1& form = *game.form;
  BoardInspector board(form);
  auto& pointer = form.Pointer();
  // Down and up together hold the top disc of peg 1 with the keys.
  form.KeyDown(keys::Digit0 + 1, 0);
  form.KeyUp(keys::Digit0 + 1);
  ASSERT_TRUE(pointer.HeldByKeys());
  // A command lets the held disc go first: over its own peg, so home, and counted.
  form.Button2->Click();
  EXPECT_EQ(pointer.Captured(), nullptr);
  EXPECT_EQ(board.DiscCount(), 5);
  EXPECT_EQ(board.BrokenInvariant(), "");
  // A press without its release holds the top disc again; hiding the form must let it go and leave
  // the board whole.
  form.KeyDown(keys::Digit0 + 1, 0);
  form.Hide();
  EXPECT_EQ(pointer.Captured(), nullptr);
  EXPECT_EQ(board.MoveCount(), 1);
  EXPECT_EQ(board.BrokenInvariant(), "");
}

}  // namespace
