// Reading a scaled screen in client pixels, on pictures painted here at a given scale: a board
// painted at the scale the reader expects is the board, and one painted at another scale is
// not. Needs no display.
#include <gtest/gtest.h>

#include <vector>

#include "tests/window/board_picture.h"
#include "tests/window/expected_layout.h"
#include "tests/window/harness/client_origin.h"

namespace wintest {
namespace {

constexpr Rgb Face{192, 192, 192};
constexpr Point Origin{7, 31};

// The board as the game paints it `scale` times as large: outlines one client pixel wide.
Image PaintedBoard(const Stacks& stacks, int scale) {
  const Box area{0, 0, 1300, 1000};
  std::vector<Rgb> pixels(static_cast<std::size_t>(area.width * area.height), Face);
  const auto outlined = [&](const Box& client, Rgb fill) {
    for (int y = client.top; y < client.Bottom(); ++y) {
      for (int x = client.left; x < client.Right(); ++x) {
        const bool edge = x == client.left || x == client.Right() - 1 || y == client.top ||
                          y == client.Bottom() - 1;
        for (int dy = 0; dy < scale; ++dy) {
          for (int dx = 0; dx < scale; ++dx) {
            const Point p = Origin + Point{x * scale + dx, y * scale + dy};
            pixels[static_cast<std::size_t>(p.y * area.width + p.x)] = edge ? colour::Black : fill;
          }
        }
      }
    }
  };
  for (int peg = 0; peg < 3; ++peg) outlined(expected::PegBox(peg), colour::Lime);
  for (int peg = 1; peg <= 3; ++peg) {
    for (std::size_t slot = 0; slot < stacks.Peg(peg).size(); ++slot) {
      outlined(DiscBox(peg, static_cast<int>(slot), stacks.Peg(peg)[slot]), colour::Yellow);
    }
  }
  return Image(area, std::move(pixels));
}

struct Reading {
  int paintedAt;
  int readAt;
};

class ScaledFrame : public ::testing::TestWithParam<Reading> {};

TEST_P(ScaledFrame, FindsAndAcceptsTheBoardOnlyAtTheScaleItWasPaintedAt) {
  const Reading reading = GetParam();
  const Stacks stacks = StartingStacks(expected::StartDiscs);
  const Image screen = PaintedBoard(stacks, reading.paintedAt);
  const bool same = reading.paintedAt == reading.readAt;

  const auto origin = FindClientOrigin(screen, screen.Area(), reading.readAt);
  EXPECT_EQ(origin.has_value(), same);
  if (origin) {
    EXPECT_EQ(Describe(*origin), Describe(Origin));
  }

  const Frame frame(screen, Origin, reading.readAt);
  EXPECT_EQ(BoardProblems(frame, stacks).empty(), same) << BoardProblems(frame, stacks);
}

INSTANTIATE_TEST_SUITE_P(PaintedAndRead, ScaledFrame,
                         ::testing::Values(Reading{1, 1}, Reading{2, 2}, Reading{3, 3},
                                           Reading{1, 2}, Reading{2, 1}, Reading{2, 3}),
                         [](const auto& test) {
                           return "painted" + std::to_string(test.param.paintedAt) + "read" +
                                  std::to_string(test.param.readAt);
                         });

TEST(ScaledFrameReading, CountsAndBoundsAreInClientPixels) {
  const Stacks stacks = StartingStacks(expected::StartDiscs);
  const Frame frame(PaintedBoard(stacks, 2), Origin, 2);
  const Box peg = expected::PegBox(1);
  EXPECT_EQ(frame.Count(peg, IsLime), (peg.width - 2) * (peg.height - 2));
  const Box around{peg.left - 5, peg.top - 5, peg.width + 10, peg.height + 10};
  EXPECT_EQ(Describe(frame.BoundsOf(around, IsLime)), Describe(peg.Inset(1)));
  const Box screen{Origin.x + 2 * peg.left, Origin.y + 2 * peg.top, 2 * peg.width, 2 * peg.height};
  EXPECT_EQ(Describe(frame.Crop(peg).Area()), Describe(screen));
}

}  // namespace
}  // namespace wintest
