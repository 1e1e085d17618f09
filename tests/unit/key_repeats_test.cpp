// Which key presses reach a form's key handler: the core tells a held key's repeats from new
// presses by the presses and releases alone, whatever the platform says of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "forms/application.h"
#include "forms/form.h"
#include "forms/key_repeats.h"
#include "forms/keyboard.h"

namespace {

namespace keys = forms::keys;

constexpr forms::KeyCode One = keys::Digit0 + 1, Two = keys::Digit0 + 2;
constexpr forms::KeyCode Pad1 = keys::Numpad0 + 1, Pad3 = keys::Numpad0 + 3;
// The names Win32 gives the keypad's 3 and 1 with Num Lock off.
constexpr forms::KeyCode PageDown = 0x22, End = 0x23;

enum class Happening { Pressed, Released, KeyboardLost };
struct Stroke {
  forms::KeyCode key;
  Happening what;
};
Stroke Down(forms::KeyCode key) {
  return {key, Happening::Pressed};
}
Stroke Up(forms::KeyCode key) {
  return {key, Happening::Released};
}
// Another program took the keyboard (the key is let go there).
constexpr Stroke Lost{0, Happening::KeyboardLost};

TEST(KeyRepeats, OnlyPressesThatRepeatTheKeyPressedLastAndNotLetGoAreDropped) {
  struct Case {
    const char* what;
    std::vector<Stroke> strokes;
    std::vector<forms::KeyCode> handled;
  };
  const Case cases[] = {
      {"a key held: one press and five repeats",
       {Down(One), Down(One), Down(One), Down(One), Down(One), Down(One), Up(One)},
       {One}},
      {"the same key tapped twice", {Down(One), Up(One), Down(One), Up(One)}, {One, One}},
      {"a second key pressed while the first is held, then the first again: the keyboard repeats "
       "only the key pressed last",
       {Down(One), Down(Two), Down(Two), Down(One), Up(One), Up(Two)},
       {One, Two, One}},
      {"the keys let go in the other order",
       {Down(One), Down(Two), Up(One), Down(One)},
       {One, Two, One}},
      {"a keypad key let go under another name, then pressed again after another key",
       {Down(Pad3), Up(PageDown), Down(Pad1), Up(End), Down(Pad3), Up(Pad3), Down(Pad1)},
       {Pad3, Pad1, Pad3, Pad1}},
      {"a release of a key never pressed here", {Up(Two), Down(Two), Down(Two)}, {Two}},
      {"the key pressed last, its release never seen: its next press is taken for a repeat",
       {Down(One), Down(One)},
       {One}},
      {"a key held while another program takes the keyboard, let go there, pressed back here",
       {Down(One), Down(One), Lost, Down(One), Down(One), Up(One), Down(One)},
       {One, One, One}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new application knows of no key held.
    forms::Application application;
    forms::Form form;
    std::vector<forms::KeyCode> handled;
    form.OnKeyDown = [&](forms::Component&, forms::KeyCode& key, forms::ShiftState) {
      handled.push_back(key);
      key = 0;
    };
    std::string taken;
    for (const Stroke& s : c.strokes) {
      switch (s.what) {
        case Happening::Pressed:
          taken += form.KeyDown(s.key, 0) ? 'T' : '-';
          break;
        case Happening::Released:
          form.KeyUp(s.key);
          break;
        case Happening::KeyboardLost:
          forms::KeyboardLost();
          break;
      }
    }
    EXPECT_EQ(handled, c.handled);
    // A dropped repeat is left to the focused control, as the press of a key nobody takes.
    EXPECT_EQ(static_cast<std::size_t>(std::count(taken.begin(), taken.end(), 'T')),
              c.handled.size())
        << taken;
  }
}

// F1 opens the help while it is down: its release comes to the help's window, and the main
// window's next F1 is a press again.
TEST(KeyRepeats, AKeyPressedInOneFormMayBeLetGoInAnother) {
  forms::Application application;
  forms::Form main, help;
  int pressed = 0;
  main.OnKeyDown = [&](forms::Component&, forms::KeyCode& key, forms::ShiftState) {
    ++pressed;
    key = 0;
  };
  EXPECT_TRUE(main.KeyDown(keys::F1, 0));
  help.KeyUp(keys::F1);
  EXPECT_TRUE(main.KeyDown(keys::F1, 0));
  EXPECT_EQ(pressed, 2);
}

}  // namespace
