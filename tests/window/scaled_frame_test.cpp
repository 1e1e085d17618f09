// Reading a scaled screen in client pixels, on pictures painted here at a given scale: a board
// (or the About dialog's panel) painted at the scale the reader expects is found, and one
// painted at another scale is not. Needs no display.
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

// The About dialog as a window that draws its own frame (as Wine does without a window
// manager): a raised edge around the window, then the client area with the panel's lowered and
// raised cuts at their client place, `scale` times as large. `panelWidth` lets a test paint a
// panel of another size.
Image PaintedDialog(int scale, int panelWidth = expected::AboutPanel.width) {
  const Box area{0, 0, 1000, 720};
  std::vector<Rgb> pixels(static_cast<std::size_t>(area.width * area.height), Face);
  const auto set = [&](int x, int y, Rgb c) {
    pixels[static_cast<std::size_t>(y * area.width + x)] = c;
  };
  // One cut, in screen pixels: `topLeft` on the top and left edges, `bottomRight` on the others.
  const auto cut = [&](const Box& b, Rgb topLeft, Rgb bottomRight, int thickness) {
    for (int t = 0; t < thickness; ++t) {
      for (int x = b.left + t; x < b.Right() - t; ++x) {
        set(x, b.top + t, topLeft);
        set(x, b.Bottom() - 1 - t, bottomRight);
      }
      for (int y = b.top + t; y < b.Bottom() - t; ++y) {
        set(b.left + t, y, topLeft);
        set(b.Right() - 1 - t, y, bottomRight);
      }
    }
  };
  const int frame = 3;
  const Box window{Origin.x - frame, Origin.y - frame - 19,
                   expected::AboutClientWidth * scale + 2 * frame,
                   expected::AboutClientHeight * scale + 2 * frame + 19};
  cut(window, colour::ButtonHighlight, colour::ButtonShadow, 1);
  const Box& panel = expected::AboutPanel;
  const Box outer{Origin.x + panel.left * scale, Origin.y + panel.top * scale, panelWidth * scale,
                  panel.height * scale};
  cut(outer, colour::ButtonShadow, colour::ButtonHighlight, scale);
  cut(outer.Inset(scale), colour::ButtonHighlight, colour::ButtonShadow, scale);
  return Image(area, std::move(pixels));
}

TEST_P(ScaledFrame, FindsTheDialogsClientOriginOnlyAtTheScaleItWasPaintedAt) {
  const Reading reading = GetParam();
  const Image screen = PaintedDialog(reading.paintedAt);
  const auto origin = FindDialogClientOrigin(screen, screen.Area(), reading.readAt);
  EXPECT_EQ(origin.has_value(), reading.paintedAt == reading.readAt);
  if (origin) {
    EXPECT_EQ(Describe(*origin), Describe(Origin));
  }
}

TEST(ScaledFrameReading, FindsNoDialogPanelOfAnotherWidth) {
  for (const int width : {expected::AboutPanel.width - 1, expected::AboutPanel.width + 1}) {
    SCOPED_TRACE("a panel " + std::to_string(width) + " wide");
    const Image screen = PaintedDialog(1, width);
    EXPECT_FALSE(FindDialogClientOrigin(screen, screen.Area(), 1).has_value());
  }
}

}  // namespace
}  // namespace wintest
