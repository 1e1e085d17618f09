// What every back end leaves to the core to decide about a form: which form is the main one, the
// error box's title, what Enter presses, the tab order, the keys of the rules box, the paint loop.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "forms/application.h"
#include "forms/button.h"
#include "forms/form.h"
#include "forms/memo.h"
#include "forms/panel.h"
#include "forms/shape.h"
#include "tests/support/headless.h"

namespace {

// Notes which forms the platform was asked to realise as the main one.
class RecordingPlatform : public HeadlessPlatform {
 public:
  // One entry per Realize call, in call order: the form and whether it was to be the main one.
  std::vector<std::pair<forms::Form*, bool>> realized;
  // Records, then hands on to the headless platform, so each form still gets a working peer.
  std::unique_ptr<forms::FormPeer> Realize(forms::Form& form, bool mainForm) override {
    realized.emplace_back(&form, mainForm);
    return HeadlessPlatform::Realize(form, mainForm);
  }
};

// Sets its own Caption when made, which Untitled never does.
struct Captioned : forms::Form {
  Captioned() { Caption = "Vaudrenne"; }
};
struct Untitled : forms::Form {};

// The first form made is realised as the main one and the second not; the error box takes the main
// form's caption, or "Erreur" when it has none, even if the second form has one.
TEST(FormRules, TheFirstFormMadeIsTheMainOneAndTitlesTheErrorBox) {
  struct Case {
    const char* what;
    bool firstHasCaption;
    std::string title;
  };
  const Case cases[] = {
      {"a main form with a caption", true, "Vaudrenne"},
      {"a main form without one", false, "Erreur"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    forms::Application application;
    auto owned = std::make_unique<RecordingPlatform>();
    RecordingPlatform& platform = *owned;
    application.Initialize(std::move(owned));
    forms::Form* first = nullptr;
    Captioned* captioned = nullptr;
    Untitled* untitled = nullptr;
    if (c.firstHasCaption) {
      application.CreateForm(captioned);
      first = captioned;
      application.CreateForm(untitled);
    } else {
      application.CreateForm(untitled);
      first = untitled;
      application.CreateForm(captioned);
    }
    ASSERT_EQ(platform.realized.size(), 2u);
    EXPECT_EQ(platform.realized[0], std::make_pair(first, true));
    EXPECT_FALSE(platform.realized[1].second);
    EXPECT_EQ(application.MainForm(), first);
    // RunGuarded catches the throw and reports it once through the platform instead of letting it
    // escape.
    forms::RunGuarded([] { throw std::runtime_error("Plus de mémoire"); });
    EXPECT_EQ(platform.errorsShown, 1);
    EXPECT_EQ(platform.lastErrorTitle, c.title);
  }
}

// A page's loop is the browser's: main shows the game and returns, and the game plays on.
TEST(FormRules, TheFormsOutliveMainsApplicationOnlyWhereTheProgramDoes) {
  // Lets each pass choose whether the forms should outlive main's Application.
  struct Outliving : RecordingPlatform {
    bool outlives = true;
    bool OutlivesMain() const override { return outlives; }
  };
  struct Watched : forms::Form {
    bool* gone = nullptr;
    ~Watched() override {
      if (gone != nullptr) *gone = true;
    }
  };
  // On a page, Current stays set after the local Application goes out of scope, but it is another
  // object, still holding the form; on a desktop both the form and Current go.
  for (const bool outlives : {true, false}) {
    SCOPED_TRACE(outlives ? "a page" : "a desktop");
    bool gone = false;
    Watched* form = nullptr;
    Outliving* platform = nullptr;
    forms::Application* made = nullptr;
    {
      forms::Application application;
      made = &application;
      auto owned = std::make_unique<Outliving>();
      platform = owned.get();
      platform->outlives = outlives;
      application.Initialize(std::move(owned));
      application.CreateForm(form);
      form->gone = &gone;
      form->Caption = "Vaudrenne";
      application.Run();
    }
    if (!outlives) {
      EXPECT_TRUE(gone);
      EXPECT_EQ(forms::Application::Current(), nullptr);
      continue;
    }
    forms::Application* kept = forms::Application::Current();
    ASSERT_NE(kept, nullptr);
    EXPECT_NE(kept, made);
    EXPECT_FALSE(gone);
    EXPECT_EQ(kept->MainForm(), form);
    // A handler's error still reaches the player, through the platform the program started on.
    forms::RunGuarded([] { throw std::runtime_error("Plus de mémoire"); });
    EXPECT_EQ(platform->errorsShown, 1);
    EXPECT_EQ(platform->lastErrorTitle, "Vaudrenne");
    // Where the program does end, its forms go with the application.
    platform->outlives = false;
    delete kept;
    EXPECT_TRUE(gone);
    EXPECT_EQ(forms::Application::Current(), nullptr);
  }
}

// PressDefaultButton returns whether it clicked, and it clicks only a button marked Default that
// is visible, enabled and inside a visible panel; the other button is never clicked in its place.
TEST(FormRules, EnterClicksTheDefaultButtonOnlyWhenItCanBePressed) {
  struct Case {
    const char* what;
    bool isDefault, visible, enabled, panelShown;
    bool pressed;
  };
  const Case cases[] = {
      {"the default button", true, true, true, true, true},
      {"no default button", false, true, true, true, false},
      {"a hidden default button", true, false, true, true, false},
      {"a greyed default button", true, true, false, true, false},
      {"a default button on a hidden panel", true, true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    forms::Form form;
    auto& panel = form.Create<forms::Panel>();
    auto& other = form.Create<forms::Button>();
    auto& button = form.Create<forms::Button>();
    button.SetParent(&panel);
    int clicks = 0, otherClicks = 0;
    button.OnClick = [&](forms::Component&) { ++clicks; };
    other.OnClick = [&](forms::Component&) { ++otherClicks; };
    button.Default = c.isDefault;
    button.SetVisible(c.visible);
    button.SetEnabled(c.enabled);
    panel.SetVisible(c.panelShown);
    EXPECT_EQ(form.PressDefaultButton(), c.pressed);
    EXPECT_EQ(clicks, c.pressed ? 1 : 0);
    EXPECT_EQ(otherClicks, 0);
  }
}

}  // namespace

namespace {

// Tab visits the windowed controls sorted by TabOrder, with ties kept in creation order; the panel
// does not appear in the expected list.
TEST(FormRules, TabVisitsTheWindowedControlsByTabOrderThenCreation) {
  forms::Form form;
  auto& memo = form.Create<forms::Memo>();
  auto& panel = form.Create<forms::Panel>();
  auto& b2 = form.Create<forms::Button>();
  auto& b0 = form.Create<forms::Button>();
  auto& b1a = form.Create<forms::Button>();
  auto& b1b = form.Create<forms::Button>();
  memo.TabOrder = 5;
  b2.TabOrder = 2;
  b0.TabOrder = 0;
  b1a.TabOrder = 1;
  b1b.TabOrder = 1;
  (void)panel;
  const std::vector<forms::Control*> expected{&b0, &b1a, &b1b, &b2, &memo};
  EXPECT_EQ(form.TabOrder(), expected);
  // A change of order takes effect at once; equals keep the order they were made in.
  b1a.TabOrder = 9;
  const std::vector<forms::Control*> changed{&b0, &b1b, &b2, &memo, &b1a};
  EXPECT_EQ(form.TabOrder(), changed);
  // Destroying a control drops it from the order at once, without a gap.
  form.Destroy(b2);
  const std::vector<forms::Control*> fewer{&b0, &b1b, &memo, &b1a};
  EXPECT_EQ(form.TabOrder(), fewer);
}

// KeyAction sorts each key and shift state into Keep, PassOn or Swallow; a key missing from the
// Keep and PassOn rows, even Ctrl's C without Ctrl, is swallowed.
TEST(FormRules, TheRulesBoxKeepsCaretAndCopyKeysPassesOnTabAndMenuKeysSwallowsTheRest) {
  namespace keys = forms::keys;
  namespace shift = forms::shift;
  using forms::MemoKey;
  struct Case {
    forms::KeyCode key;
    forms::ShiftState shift;
    MemoKey action;
  };
  // The letter codes run on from keys::A, so C is A + 2, V is A + 21 and X is A + 23.
  constexpr forms::KeyCode C = keys::A + 2, V = keys::A + 21, X = keys::A + 23;
  const Case cases[] = {
      {keys::Left, 0, MemoKey::Keep},
      {keys::Right, shift::Shift, MemoKey::Keep},  // selecting
      {keys::Up, 0, MemoKey::Keep},
      {keys::Down, shift::Ctrl, MemoKey::Keep},
      {keys::Home, 0, MemoKey::Keep},
      {keys::End, shift::Shift, MemoKey::Keep},
      {keys::PageUp, 0, MemoKey::Keep},
      {keys::PageDown, 0, MemoKey::Keep},
      {C, shift::Ctrl, MemoKey::Keep},  // copying
      {keys::A, shift::Ctrl, MemoKey::Keep},
      {keys::Insert, shift::Ctrl, MemoKey::Keep},
      {keys::Tab, 0, MemoKey::PassOn},
      {keys::Tab, shift::Shift, MemoKey::PassOn},
      {V, shift::Ctrl, MemoKey::PassOn},  // the menus' and the desktop's
      {X, shift::Ctrl, MemoKey::PassOn},
      {keys::A, shift::Alt, MemoKey::PassOn},
      {keys::F1 + 4, 0, MemoKey::PassOn},  // F5, which reloads a page
      {keys::F12, 0, MemoKey::PassOn},
      {keys::Return, 0, MemoKey::Swallow},  // would press the default button
      {keys::Escape, 0, MemoKey::Swallow},
      {keys::Space, 0, MemoKey::Swallow},
      {keys::Backspace, 0, MemoKey::Swallow},
      {keys::Delete, 0, MemoKey::Swallow},
      {keys::Insert, 0, MemoKey::Swallow},
      {C, 0, MemoKey::Swallow},
      {C, shift::Shift, MemoKey::Swallow},
      {keys::Digit0 + 1, 0, MemoKey::Swallow},
      {keys::F12 + 1, 0, MemoKey::Swallow},
      {0, 0, MemoKey::Swallow},  // a key without a code
  };
  for (const Case& c : cases) {
    EXPECT_EQ(forms::Memo::KeyAction(c.key, c.shift), c.action)
        << "key " << c.key << " with shift " << c.shift;
  }
}

}  // namespace

namespace {

// What a paint asks of the canvas: each clip, and the rectangles filled after it.
class ClipRecorder : public forms::Canvas {
 public:
  // One ClipTo call and the fills that follow it, up to the next clip.
  struct Step {
    forms::Rect clip;
    std::vector<forms::Rect> fills;
    bool operator==(const Step&) const = default;
  };
  std::vector<Step> steps;

  // Returns true so that the paint goes on to fill each clipped area.
  bool ClipTo(const forms::Rect& r) override {
    steps.push_back({r, {}});
    return true;
  }
  void FillRect(const forms::Rect& r, forms::Color) override {
    // A fill with no clip before it would draw unclipped, so the recorder fails the test instead.
    ASSERT_FALSE(steps.empty()) << "painted before any clip";
    steps.back().fills.push_back(r);
  }
  void Text(int, int, std::string_view, const forms::Font&) override {}
  void DrawPicture(const forms::Rect&, const forms::Picture&) override {}

 protected:
  void SlantedLine(int, int, int, int, forms::Color) override {}
};

// Expected steps: the hidden shape, the button and the shape at 60, 60 (which lies outside the 48
// by 48 paint) add nothing. The panel at 20, 20, 30 wide, is clipped to 28 because 20 + 28 = 48.
// Its child at 25, 25 within the panel lands at 45, 45, and is clipped to the part inside both the
// panel and the paint: 45 to 48, so 3 by 3. The last shape comes last even though it lies over the
// first.
TEST(FormRules, APaintGoesOverTheShowingControlsInCreationOrderEachClippedToWhatShows) {
  forms::Form form;
  const auto shape = [&](forms::Rect r, forms::Control* parent = nullptr) -> forms::Shape& {
    auto& s = form.Create<forms::Shape>();
    s.SetParent(parent);
    s.SetBounds(r);
    // A zero-width pen, so each shape adds just the one fill recorded below.
    s.SetPen({forms::colors::Black, 0});
    return s;
  };
  shape({0, 0, 10, 10});
  shape({5, 5, 10, 10}).SetVisible(false);
  auto& panel = form.Create<forms::Panel>();
  panel.SetBounds({20, 20, 30, 30});
  panel.BevelOuter = forms::BevelCut::None;
  // Reaching past its panel's right and bottom edges.
  shape({25, 25, 20, 20}, &panel);
  auto& button = form.Create<forms::Button>();
  button.SetBounds({0, 0, 40, 40});
  shape({60, 60, 10, 10});  // outside the paint
  shape({2, 2, 4, 4});      // over the first one

  ClipRecorder canvas;
  form.PaintControls(canvas, {0, 0, 48, 48});
  const std::vector<ClipRecorder::Step> expected{
      {{0, 0, 10, 10}, {{0, 0, 10, 10}}},
      {{20, 20, 28, 28}, {{20, 20, 30, 30}}},
      {{45, 45, 3, 3}, {{45, 45, 20, 20}}},
      {{2, 2, 4, 4}, {{2, 2, 4, 4}}},
  };
  EXPECT_EQ(canvas.steps, expected);
}

}  // namespace
