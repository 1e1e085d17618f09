#include <gtest/gtest.h>

#include "tests/support/board_inspector.h"
#include "tests/support/headless.h"

namespace {

// Discs are created and destroyed by every harder and easier click; none may pile up on the
// form. In the sanitizer build LeakSanitizer also checks that nothing escapes the form.
TEST(DiscLifetime, AThousandRebuildsLeaveExactlyTheDiscsInPlay) {
  HeadlessGame game;
  BoardInspector board(*game.form);
  const std::size_t withoutDiscs = game.form->Controls().size() - 4;
  for (int i = 0; i < 1000; ++i) {
    // Walk up and down the whole range, bumping into both limits.
    const bool harder = (i / 8) % 2 == 0;
    (harder ? game.form->Button2 : game.form->Button3)->Click();
    ASSERT_EQ(game.form->Controls().size(), withoutDiscs + board.DiscCount()) << "click " << i;
  }
  EXPECT_EQ(board.BrokenInvariant(), "");
}

}  // namespace
