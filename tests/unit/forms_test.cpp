#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "forms/application.h"
#include "forms/canvas.h"
#include "forms/display_scale.h"
#include "forms/exception.h"
#include "forms/form.h"
#include "forms/label.h"
#include "forms/scroll_bars.h"
#include "forms/shape.h"
#include "forms/text.h"
#include "resources/icon.h"
#include "tests/support/headless.h"

namespace {

TEST(Accelerator, AmpersandMarksTheNextCharacter) {
  struct Case {
    std::string caption, shown;
    std::size_t offset, length;
  };
  const Case cases[] = {
      {"GAGNE!!!!!&####", "GAGNE!!!!!####", 10, 1},
      {"&About", "About", 0, 1},
      {"Fish && Chips", "Fish & Chips", std::string::npos, 0},
      {"&&&x", "&x", 1, 1},
      {"trailing&", "trailing&", std::string::npos, 0},
      {"R&émise", "Rémise", 1, 2},  // a two-byte character is marked whole
      {"&a&b", "ab", 0, 1},         // only the first mark counts
      {"", "", std::string::npos, 0},
  };
  for (const Case& c : cases) {
    const forms::AcceleratedText t = forms::ParseAccelerator(c.caption);
    EXPECT_EQ(t.text, c.shown) << c.caption;
    EXPECT_EQ(t.underlineOffset, c.offset) << c.caption;
    EXPECT_EQ(t.underlineLength, c.length) << c.caption;
  }
}

// Both back ends take their scale from this rule, so a table here holds them to one size.
TEST(DisplayScale, DpiRoundsToAQuarterOfTheLogicalDpiWithinOneToEight) {
  struct Case {
    double dpi, scale;
  };
  const Case cases[] = {
      {0, 1},      {-96, 1},   {std::nan(""), 1}, {72, 1},  {96, 1},  {105, 1}, {108, 1.25},
      {120, 1.25}, {144, 1.5}, {180, 2},          {192, 2}, {288, 3}, {768, 8}, {100000, 8},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(forms::ScaleForDpi(c.dpi), c.scale) << c.dpi << " dpi";
  }
  EXPECT_EQ(forms::ScaledLength(25, 1.5), 38);  // half a pixel rounds away from zero
  EXPECT_EQ(forms::ScaledLength(185, 2), 370);
}

TEST(ScrollBars, ABarShowsWhenTheContentDoesNotFitBesideTheOther) {
  struct Case {
    int contentW, contentH, fullW, fullH;
    bool vertical, horizontal;
    int innerW, innerH;
  };
  // Bars 15 wide and 16 high, so a mix-up of the two shows.
  const Case cases[] = {
      {592, 409, 800, 600, false, false, 800, 600},  // fits
      {592, 409, 592, 409, false, false, 592, 409},  // fits exactly
      {592, 409, 800, 400, true, false, 785, 400},   // too high only
      {592, 409, 500, 600, false, true, 500, 584},   // too wide only
      {592, 409, 600, 400, true, true, 585, 384},    // the vertical bar brings the other in
      {592, 409, 500, 420, true, true, 485, 404},    // the horizontal bar brings the other in
      {592, 409, 400, 284, true, true, 385, 268},    // the normal window of the game
      {592, 409, 10, 10, true, true, 0, 0},          // smaller than both bars
  };
  for (const Case& c : cases) {
    const forms::ScrollBarLayout bars =
        forms::LayOutScrollBars(c.contentW, c.contentH, c.fullW, c.fullH, 15, 16);
    EXPECT_EQ(bars.vertical, c.vertical) << c.fullW << " x " << c.fullH;
    EXPECT_EQ(bars.horizontal, c.horizontal) << c.fullW << " x " << c.fullH;
    EXPECT_EQ(bars.innerWidth, c.innerW) << c.fullW << " x " << c.fullH;
    EXPECT_EQ(bars.innerHeight, c.innerH) << c.fullW << " x " << c.fullH;
  }
}

// What the dpi asks for is kept only while the main window, 416 x 300 as laid out, still fits
// the screen's work area: at 8x on 1280 x 1024 its pegs would be farther apart than the screen
// is wide.
TEST(DisplayScale, TheLargestQuarterAtWhichTheMainWindowFitsTheWorkArea) {
  const forms::Rect layout{205, 105, 416, 300};
  struct Case {
    double dpi;
    int workWidth, workHeight;
    double scale;
  };
  const Case cases[] = {
      {10000, 1280, 1024, 3},  // 416 x 3 = 1248; 3.25 would be 1352 wide
      {1e9, 1280, 1024, 3},    //
      {std::nan(""), 1280, 1024, 1},
      {96, 100000, 100000, 1},  // a large screen does not ask for more than the dpi does
      {192, 1280, 1024, 2},     // what the dpi asks for, which fits
      {288, 1248, 900, 3},      // exactly as large as the window at 3x
      {288, 1247, 900, 2.75},   // one pixel too narrow
      {288, 1248, 899, 2.75},   // one pixel too low
      {768, 2560, 800, 2.5},    // the height decides: 300 x 2.75 = 825
      {192, 640, 480, 1.5},     // 624 x 450
      {120, 500, 360, 1},       // 1.25 would be 520 x 375
      {192, 320, 240, 1},       // smaller than the layout: 1 all the same
      {192, 0, 0, 1},           // no work area known
      {768, 8000, 6000, 8},     //
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(forms::ScaleForDpi(c.dpi, layout, {0, 0, c.workWidth, c.workHeight}), c.scale)
        << c.dpi << " dpi on " << c.workWidth << " x " << c.workHeight;
  }
}

// What a back end is asked to draw, in the order asked.
class RecordingCanvas : public forms::Canvas {
 public:
  std::vector<forms::Rect> fills;
  std::vector<std::vector<int>> slanted;

  void FillRect(const forms::Rect& r, forms::Color) override { fills.push_back(r); }
  void Text(int, int, std::string_view, const forms::Font&) override {}
  void DrawPicture(const forms::Rect&, const forms::Picture&) override {}

 protected:
  void SlantedLine(int x1, int y1, int x2, int y2, forms::Color) override {
    slanted.push_back({x1, y1, x2, y2});
  }
};

TEST(Canvas, AnOutlineIsFourStripsInsideTheRectangle) {
  struct Case {
    forms::Rect r;
    int pen;
    std::vector<forms::Rect> strips;
  };
  const Case cases[] = {
      {{40, 16, 25, 185},
       1,
       {{40, 16, 25, 1}, {40, 200, 25, 1}, {40, 17, 1, 183}, {64, 17, 1, 183}}},
      {{0, 0, 10, 6}, 2, {{0, 0, 10, 2}, {0, 4, 10, 2}, {0, 2, 2, 2}, {8, 2, 2, 2}}},
      // A pen wider than half the rectangle fills it, and no strip reaches outside.
      {{5, 5, 3, 9}, 4, {{5, 5, 3, 2}, {5, 12, 3, 2}, {5, 7, 2, 5}, {6, 7, 2, 5}}},
      {{0, 0, 10, 10}, 0, {}},
      {{0, 0, 0, 10}, 1, {}},
  };
  for (const Case& c : cases) {
    RecordingCanvas canvas;
    canvas.FrameRect(c.r, {forms::colors::Black, c.pen});
    EXPECT_EQ(canvas.fills, c.strips)
        << "pen " << c.pen << " on " << c.r.width << "x" << c.r.height;
  }
}

// Every pixel of a small grid, as the fills asked for left it.
class PixelCanvas : public forms::Canvas {
 public:
  static constexpr int Size = 16;
  forms::Color pixels[Size][Size]{};

  void FillRect(const forms::Rect& r, forms::Color c) override {
    for (int y = std::max(r.top, 0); y < std::min(r.Bottom(), Size); ++y) {
      for (int x = std::max(r.left, 0); x < std::min(r.Right(), Size); ++x) pixels[y][x] = c;
    }
  }
  void Text(int, int, std::string_view, const forms::Font&) override {}
  void DrawPicture(const forms::Rect&, const forms::Picture&) override {}

 protected:
  void SlantedLine(int, int, int, int, forms::Color) override {}
};

TEST(Shape, PaintsItsFaceAndAnOutlineInsideItsBounds) {
  struct Case {
    forms::Rect r;
    int pen;
  };
  // Ordinary, thick, a pen wider than half the shape, no pen, a line one pixel high, empty.
  const Case cases[] = {{{2, 3, 10, 6}, 1}, {{0, 0, 16, 16}, 3}, {{4, 4, 5, 9}, 4},
                        {{1, 1, 7, 7}, 0},  {{3, 5, 9, 1}, 1},   {{3, 5, 0, 4}, 1}};
  for (const Case& c : cases) {
    forms::Form form;
    auto& shape = form.Create<forms::Shape>();
    shape.SetPen({forms::colors::Red, c.pen});
    shape.SetBrush({forms::colors::Black});
    PixelCanvas painted, expected;
    shape.Paint(painted, c.r);
    // What it shows: the face, and the outline's strips over it.
    expected.FillRect(c.r, forms::colors::Black);
    if (c.pen > 0) expected.FrameRect(c.r, {forms::colors::Red, c.pen});
    for (int y = 0; y < PixelCanvas::Size; ++y) {
      for (int x = 0; x < PixelCanvas::Size; ++x) {
        ASSERT_EQ(painted.pixels[y][x], expected.pixels[y][x])
            << "pixel " << x << "," << y << " of a " << c.r.width << "x" << c.r.height
            << " shape, pen " << c.pen;
      }
    }
  }
}

TEST(Canvas, LevelAndUprightLinesAreRectanglesThatIncludeBothEnds) {
  struct Case {
    int x1, y1, x2, y2;
    std::vector<forms::Rect> fills;
    std::vector<std::vector<int>> slanted;
  };
  const Case cases[] = {
      {3, 7, 9, 7, {{3, 7, 7, 1}}, {}}, {9, 7, 3, 7, {{3, 7, 7, 1}}, {}},  // drawn backwards
      {4, 2, 4, 5, {{4, 2, 1, 4}}, {}}, {4, 5, 4, 2, {{4, 2, 1, 4}}, {}},
      {6, 6, 6, 6, {{6, 6, 1, 1}}, {}},  // a single point
      {0, 0, 5, 3, {}, {{0, 0, 5, 3}}},
  };
  for (const Case& c : cases) {
    RecordingCanvas canvas;
    canvas.Line(c.x1, c.y1, c.x2, c.y2, forms::colors::Black);
    EXPECT_EQ(canvas.fills, c.fills) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
    EXPECT_EQ(canvas.slanted, c.slanted) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
  }
}

TEST(WrapText, BreaksAtBlanksWithinTheWidth) {
  const forms::Font font;  // the estimate: 11 px * 0.55 = 6 px a character
  const auto lines = forms::WrapText("aaaa bbbb cccc", font, 60);
  EXPECT_EQ(lines, (std::vector<std::string>{"aaaa bbbb", "cccc"}));
  // A word longer than the width is cut rather than lost.
  const auto cut = forms::WrapText("abcdefghijklmnop", font, 30);
  ASSERT_GE(cut.size(), 2u);
  std::string joined;
  for (const auto& l : cut) joined += l;
  EXPECT_EQ(joined, "abcdefghijklmnop");
  EXPECT_EQ(forms::WrapText("one\ntwo", font, 500), (std::vector<std::string>{"one", "two"}));
}

TEST(Xpm, ReadsTheIconAndRejectsBrokenPictures) {
  const forms::Picture& icon = resources::ProgramIcon();
  EXPECT_EQ(icon.width, 32);
  EXPECT_EQ(icon.height, 32);
  std::vector<forms::Color> distinct;
  for (const forms::Color& c : icon.pixels) {
    if (std::find(distinct.begin(), distinct.end(), c) == distinct.end()) distinct.push_back(c);
  }
  EXPECT_LE(distinct.size(), 16u);

  const char* const good[] = {"2 1 2 1", "a c #FF0000", "b c None", "ab"};
  const forms::Picture p = forms::PictureFromXpm(good, 4);
  EXPECT_EQ(p.At(0, 0), forms::colors::Red);
  EXPECT_TRUE(p.TransparentAt(1, 0));
  const char* const unknownPixel[] = {"2 1 1 1", "a c #FF0000", "ax"};
  const char* const shortRow[] = {"3 1 1 1", "a c #FF0000", "aa"};
  const char* const badHeader[] = {"0 1 1 1", "a c #FF0000", "a"};
  EXPECT_THROW(forms::PictureFromXpm(unknownPixel, 3), forms::Exception);
  EXPECT_THROW(forms::PictureFromXpm(shortRow, 3), forms::Exception);
  EXPECT_THROW(forms::PictureFromXpm(badHeader, 3), forms::Exception);
  EXPECT_THROW(forms::PictureFromXpm(good, 3), forms::Exception);
}

// Pixels of two characters that share their first one, in runs and alone, and an unknown one
// right after a run of a known one.
TEST(Xpm, TellsApartPixelsThatShareCharacters) {
  const char* const xpm[] = {"6 2 3 2",   "ab c #FF0000", "ac c #00FF00",
                             "ba c None", "ababacabacba", "acacacacacab"};
  const forms::Picture p = forms::PictureFromXpm(xpm, 6);
  const std::vector<forms::Color> row0{forms::colors::Red,  forms::colors::Red,
                                       forms::colors::Lime, forms::colors::Red,
                                       forms::colors::Lime, forms::colors::Black};
  for (int x = 0; x < 6; ++x) {
    SCOPED_TRACE(x);
    EXPECT_EQ(p.At(x, 0), row0[static_cast<std::size_t>(x)]);
    EXPECT_EQ(p.TransparentAt(x, 0), x == 5);
  }
  EXPECT_EQ(p.At(4, 1), forms::colors::Lime);
  EXPECT_EQ(p.At(5, 1), forms::colors::Red);
  const char* const unknownAfterRun[] = {"3 1 1 2", "ab c #FF0000", "ababaa"};
  EXPECT_THROW(forms::PictureFromXpm(unknownAfterRun, 3), forms::Exception);
}

TEST(Xpm, ReadsHeaderNumbersAndColourWordsAsWhitespaceSeparated) {
  struct Case {
    const char* header;
    const char* colour;
    bool valid;
  };
  const Case cases[] = {
      {" \t2  1 1\t1 ", "a\tc  #00FF00", true},
      {"+2 1 1 1", "a c #00FF00", true},
      {"2 1 1 1 extra words", "a s name c #00FF00", true},
      {"2 1 1", "a c #00FF00", false},
      {"2 1 x 1", "a c #00FF00", false},
      {"2 1 - 1", "a c #00FF00", false},
      {"2 99999999999 1 1", "a c #00FF00", false},
      {"2 1 1 1", "a c", false},
      {"2 1 1 1", "a m #00FF00", false},
      {"2 1 1 1", "a c #00FF0", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.header) + " / " + c.colour);
    const char* const lines[] = {c.header, c.colour, "aa"};
    if (c.valid) {
      const forms::Picture p = forms::PictureFromXpm(lines, 3);
      EXPECT_EQ(p.width, 2);
      EXPECT_EQ(p.At(1, 0), forms::colors::Lime);
    } else {
      EXPECT_THROW(forms::PictureFromXpm(lines, 3), forms::Exception);
    }
  }
}

// The header and colour lines are read word by word, whatever the blanks between the words.
TEST(Xpm, ReadsWordsWhateverTheBlanks) {
  const char* const spaced[] = {"  2\t1  2 1  0 0", "a  s  mask  c\t#00FF00", "b c none", "ba"};
  const forms::Picture p = forms::PictureFromXpm(spaced, 4);
  EXPECT_EQ(p.width, 2);
  EXPECT_TRUE(p.TransparentAt(0, 0));
  EXPECT_EQ(p.At(1, 0), forms::colors::Lime);
  const char* const notANumber[] = {"2 x 1 1", "a c #FF0000", "aa"};
  const char* const shortHeader[] = {"1 1 1", "a c #FF0000", "a"};
  const char* const noColour[] = {"1 1 1 1", "a s mask", "a"};
  EXPECT_THROW(forms::PictureFromXpm(notANumber, 3), forms::Exception);
  EXPECT_THROW(forms::PictureFromXpm(shortHeader, 3), forms::Exception);
  EXPECT_THROW(forms::PictureFromXpm(noColour, 3), forms::Exception);
}

TEST(PictureRuns, StretchedRunsSkipTransparentPixels) {
  const char* const xpm[] = {"3 2 3 1", "r c #FF0000", "y c #FFFF00", ". c None", "rr.", "ry."};
  const forms::Picture p = forms::PictureFromXpm(xpm, 6);
  std::vector<std::pair<forms::Rect, forms::Color>> runs;
  forms::ForEachPictureRun({10, 20, 6, 4}, p,
                           [&](const forms::Rect& r, forms::Color c) { runs.emplace_back(r, c); });
  const std::vector<std::pair<forms::Rect, forms::Color>> expected{
      {{10, 20, 4, 2}, forms::colors::Red},
      {{10, 22, 2, 2}, forms::colors::Red},
      {{12, 22, 2, 2}, forms::colors::Yellow},
  };
  EXPECT_EQ(runs, expected);
}

// A press, its moves and its release, as one control sees them.
struct Recorder {
  std::vector<std::string> events;
  void Attach(forms::Control& c, const std::string& name) {
    c.OnMouseDown = [this, name](forms::Control&, forms::MouseButton, forms::ShiftState, int x,
                                 int y) {
      events.push_back(name + " down " + std::to_string(x) + "," + std::to_string(y));
    };
    c.OnMouseMove = [this, name](forms::Control&, forms::ShiftState, int x, int y) {
      events.push_back(name + " move " + std::to_string(x) + "," + std::to_string(y));
    };
    c.OnMouseUp = [this, name](forms::Control&, forms::MouseButton, forms::ShiftState, int x,
                               int y) {
      events.push_back(name + " up " + std::to_string(x) + "," + std::to_string(y));
    };
  }
};

TEST(PointerRouter, PressGoesToTheTopmostShowingControlWithHandlers) {
  forms::Form form;
  Recorder rec;
  auto& below = form.Create<forms::Shape>();
  below.SetBounds({0, 0, 100, 100});
  auto& above = form.Create<forms::Shape>();
  above.SetBounds({50, 50, 100, 100});
  auto& hidden = form.Create<forms::Shape>();
  hidden.SetBounds({0, 0, 200, 200});
  hidden.SetVisible(false);
  auto& deaf = form.Create<forms::Shape>();  // no handlers: presses go through it
  deaf.SetBounds({0, 0, 200, 200});
  rec.Attach(below, "below");
  rec.Attach(above, "above");
  rec.Attach(hidden, "hidden");
  auto& pointer = form.Pointer();

  pointer.Press(forms::MouseButton::Left, 0, 60, 70);
  pointer.Move(forms::shift::Left, 500, -20);  // far outside: still captured
  pointer.Press(forms::MouseButton::Right, 0, 10, 10);
  pointer.Release(forms::MouseButton::Right, 0, 10, 10);
  pointer.Release(forms::MouseButton::Left, 0, 510, -30);
  pointer.Move(0, 10, 10);                               // no button: under the pointer
  pointer.Release(forms::MouseButton::Left, 0, 10, 10);  // nothing to pair it with
  pointer.Press(forms::MouseButton::Left, 0, 300, 300);  // on nothing
  pointer.Release(forms::MouseButton::Left, 0, 300, 300);

  // The release comes from elsewhere than the last motion: the holder is moved there first.
  EXPECT_EQ(rec.events, (std::vector<std::string>{"above down 10,20", "above move 450,-70",
                                                  "above move 460,-80", "above up 460,-80",
                                                  "below move 10,10"}));
}

TEST(PointerRouter, DestroyingTheHolderDropsTheCapture) {
  forms::Form form;
  Recorder rec;
  auto& shape = form.Create<forms::Shape>();
  shape.SetBounds({0, 0, 10, 10});
  rec.Attach(shape, "shape");
  form.Pointer().Press(forms::MouseButton::Left, 0, 5, 5);
  form.Destroy(shape);
  EXPECT_EQ(form.Pointer().Captured(), nullptr);
  form.Pointer().Move(forms::shift::Left, 6, 6);
  form.Pointer().Release(forms::MouseButton::Left, 0, 6, 6);
  EXPECT_EQ(rec.events, (std::vector<std::string>{"shape down 5,5"}));
  EXPECT_TRUE(form.Controls().empty());
}

TEST(PointerRouter, ChildControlsGetPositionsRelativeToThemselves) {
  forms::Form form;
  Recorder rec;
  auto& parent = form.Create<forms::Shape>();
  parent.SetBounds({100, 100, 50, 50});
  auto& child = form.Create<forms::Shape>();
  child.SetParent(&parent);
  child.SetBounds({10, 10, 20, 20});
  rec.Attach(child, "child");
  form.Pointer().Press(forms::MouseButton::Middle, 0, 115, 112);
  form.Pointer().Release(forms::MouseButton::Middle, 0, 115, 112);
  EXPECT_EQ(rec.events, (std::vector<std::string>{"child down 5,2", "child up 5,2"}));
}

TEST(Label, AutoSizeFollowsTheShownCaption) {
  forms::Form form;
  auto& label = form.Create<forms::Label>();
  label.SetCaption("GAGNE!!!!!&####");
  const int shown = label.Width();
  label.SetCaption("GAGNE!!!!!####");
  EXPECT_EQ(label.Width(), shown);
  label.SetCaption("");
  EXPECT_EQ(label.Width(), 0);
  EXPECT_GT(label.Height(), 0);
}

}  // namespace

namespace {

TEST(RunGuarded, AHandlersExceptionIsShownAndTheProgramGoesOn) {
  HeadlessGame game;
  bool after = false;
  forms::RunGuarded([] { throw forms::Exception("boom"); });
  forms::RunGuarded([] { throw std::runtime_error("any std exception"); });
  forms::RunGuarded([] { throw 42; });
  forms::RunGuarded([&] { after = true; });
  EXPECT_EQ(game.platform->errorsShown, 3);
  EXPECT_TRUE(after);
}

}  // namespace
