// The game on screens of fewer colours: 8 bits (PseudoColor, one shared map of 256 colours) and
// 16 bits (TrueColor in 5-6-5), beside the usual 24. Every colour of the layouts must come out
// as itself, or on 16 bits as one of the two levels the screen has around it (a conversion may
// round either way); text keeps the background of its box and stays readable.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <tuple>

#include "tests/window/board_picture.h"
#include "tests/window/expected_layout.h"
#include "tests/window/game_test.h"
#include "tests/window/harness/run_config.h"
#include "tests/window/player.h"

namespace wintest {
namespace {

constexpr Rgb ButtonFace{192, 192, 192};

// Between the left and middle pegs, above the discs and the win message: nothing but the form.
constexpr Box EmptyBackground{110, 20, 80, 50};
constexpr Box CounterCaption{72, 224, 160, 22};  // "Nombre de coup(s):"

// Within one level of a channel kept to 5 bits. A 16-bit screen keeps 5 bits of red and blue and
// 6 of green, and conversions round either way; Wine's keeps green to 5 bits as well (its 192
// grey shows as 197, 198, 197).
bool NearLevel(int got, int want) {
  constexpr int Levels = 31;
  return std::abs(got - want) * Levels < 255;
}

// `want` as the screen shows it at `depth` bits per pixel.
bool Shows(Rgb got, Rgb want, int depth) {
  if (depth != 16) return got == want;
  return NearLevel(got.r, want.r) && NearLevel(got.g, want.g) && NearLevel(got.b, want.b);
}

Rgb MostCommon(const Frame& frame, const Box& client) {
  std::map<std::tuple<int, int, int>, int> counts;
  Rgb common;
  int most = 0;
  for (int y = client.top; y < client.Bottom(); ++y) {
    for (int x = client.left; x < client.Right(); ++x) {
      const Rgb c = frame.At({x, y});
      const int n = ++counts[{c.r, c.g, c.b}];
      if (n > most) {
        most = n;
        common = c;
      }
    }
  }
  return common;
}

bool IsNeutral(Rgb c) {
  return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) <= 12;
}

// A button's face is the toolkit's own (FLTK's dialog grey, a shade off for a greyed button;
// Windows' system colour): a light grey, whatever the depth.
bool IsButtonFaceLike(Rgb c) {
  return IsNeutral(c) && c.g >= 176;
}

class ColourDepth : public GameTest, public ::testing::WithParamInterface<int> {
 protected:
  // Wine draws in a colour map of its own, which only a window manager installs on the screen
  // (as every 8-bit desktop has one do): without one its windows show through the server's
  // default map, in colours that have nothing to do with the game's. Nothing the game can ask
  // of Windows' palette calls changes that: Wine's X11 driver never installs a colour map.
  SessionOptions Options() const override {
    return {.windowManager = CurrentRunConfig().WindowsGame() && GetParam() == 8,
            .depth = GetParam()};
  }
  int Depth() const { return GetParam(); }

  // Every pixel of the box shows `want`; the first that does not, if any.
  std::string Uniform(const Frame& frame, const Box& client, Rgb want) const {
    for (int y = client.top; y < client.Bottom(); ++y) {
      for (int x = client.left; x < client.Right(); ++x) {
        if (!Shows(frame.At({x, y}), want, Depth())) {
          return Describe(frame.At({x, y})) + " at " + Describe(Point{x, y});
        }
      }
    }
    return "";
  }

  // Text on a box of its own background: the background holds most of the box, and the ink is
  // there.
  void ExpectText(const Frame& frame, const char* what, const Box& client, Rgb background,
                  bool (*ink)(Rgb), int minimumInk) const {
    SCOPED_TRACE(what);
    const Rgb common = MostCommon(frame, client);
    EXPECT_TRUE(Shows(common, background, Depth()))
        << "mostly " << Describe(common) << " instead of " << Describe(background);
    EXPECT_GT(frame.Count(client, ink), minimumInk) << "no readable text";
  }

  // An enabled caption is black; a greyed one a grey clearly darker than the face and clearly
  // lighter than black, so that it reads as disabled text rather than vanishing. The face
  // around the caption is one solid colour: a face dithered out of colours the screen lacks
  // scatters dots of the caption's grey all over it, and a greyed caption is lost in them.
  void ExpectCaption(const Frame& frame, const expected::ButtonPlace& button, bool enabled) const {
    SCOPED_TRACE(button.caption);
    const Box inside = button.box.Inset(4);
    const Rgb face = MostCommon(frame, inside);
    EXPECT_TRUE(IsButtonFaceLike(face)) << "a face of " << Describe(face);
    const auto greyInk = [face](Rgb c) { return IsNeutral(c) && c.g >= 64 && c.g + 40 <= face.g; };
    const auto ink = [&](Rgb c) { return enabled ? IsDarkInk(c) : greyInk(c); };
    EXPECT_GT(frame.Count(inside, ink), 30) << "no readable caption";
    if (!enabled) {
      EXPECT_EQ(frame.Count(inside, IsDarkInk), 0) << "not greyed";
    }

    // The caption's rows: those with ink in them, the first to the last.
    int first = inside.Bottom(), last = inside.top - 1;
    for (int y = inside.top; y < inside.Bottom(); ++y) {
      if (frame.Count({inside.left, y, inside.width, 1}, ink) == 0) continue;
      first = std::min(first, y);
      last = y;
    }
    // One line of text, with face above and below it.
    EXPECT_LE(last - first + 1, inside.height - 4) << "ink over the whole face";
    // Above the caption, and below it past the pixel a greyed caption's light copy may take.
    for (const Box& margin :
         {Box{inside.left, inside.top, inside.width, first - inside.top},
          Box{inside.left, last + 2, inside.width, inside.Bottom() - last - 2}}) {
      if (margin.height <= 0) continue;
      EXPECT_EQ(frame.Count(margin, [face](Rgb c) { return c != face; }), 0)
          << "a face that is not one colour, " << Describe(face) << " mostly";
    }
  }
};

TEST_P(ColourDepth, StartScreenShowsEveryColourAsItselfOrItsNearest) {
  const Frame& start = StartFrame();
  Game().SaveScreenshot("start");
  EXPECT_EQ(BoardProblems(start, StartingStacks(expected::StartDiscs)), "");
  EXPECT_EQ(Uniform(start, EmptyBackground, ButtonFace), "") << "the form's background";
  // The sunken line along the top of the client area.
  EXPECT_EQ(Uniform(start, {0, 0, 400, 1}, colour::ButtonShadow), "") << "the bevel";

  ExpectText(start, "move counter caption", CounterCaption, ButtonFace, IsDarkInk, 40);
  ExpectText(start, "move counter", expected::CounterArea, ButtonFace, IsRedInk, 20);
  ExpectText(start, "rules", expected::RulesMemo.Inset(4), colour::White, IsDarkInk, 200);
  for (const auto& button :
       {expected::ResetButton, expected::HarderButton, expected::EasierButton}) {
    ExpectCaption(start, button, true);
  }
  for (const auto& button : {expected::SolutionButton, expected::StepButton}) {
    ExpectCaption(start, button, false);
  }
  EXPECT_TRUE(player::AboutMenuItem(Game()).has_value()) << "no dark text in the menu bar";
}

TEST_P(ColourDepth, ADraggedDiscIsYellowWithABlackOutlineWhereverItIsCarried) {
  const Stacks start = StartingStacks(expected::StartDiscs);
  const Box disc = TopDiscBox(start, 1);
  const Point grab = disc.Centre();
  // Up off its peg into the empty background, and held there.
  const Point offset{90, -100};
  Game().MoveTo(grab);
  Game().Press(1);
  for (int step = 1; step <= 4; ++step) {
    Game().MoveTo(grab + Point{offset.x * step / 4, offset.y * step / 4});
  }
  const Box carried = disc.Offset(offset);
  const Frame held =
      Game().WaitFor([&](const Frame& f) { return DiscDrawingProblems(f, carried).empty(); });
  Game().SaveScreenshot("carried");
  EXPECT_EQ(DiscDrawingProblems(held, carried), "");
  // What the disc left behind is the form again.
  EXPECT_EQ(Uniform(held, {carried.left, carried.Bottom() + 2, carried.width, 10}, ButtonFace), "");
  Game().Release(1);

  Stacks moved = start;
  player::MoveTopDisc(Game(), moved, 1, 3);
  Apply(moved, {1, 3});
  const Frame after = Game().WaitFor([&](const Frame& f) { return ShowsBoard(f, moved); });
  EXPECT_EQ(BoardProblems(after, moved), "");
}

INSTANTIATE_TEST_SUITE_P(Bits, ColourDepth, ::testing::Values(8, 16, 24),
                         [](const auto& test) { return std::to_string(test.param) + "bits"; });

}  // namespace
}  // namespace wintest
