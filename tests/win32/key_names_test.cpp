// The Win32 back end's key messages in the core's terms, fed with what Wine sends.
#include <gtest/gtest.h>

#include <vector>

#include "forms/application.h"
#include "forms/form.h"
#include "forms/win32/key_names.h"

namespace {

using forms::win32::KeyStroke;

// One key message as a window procedure gets it, flags and all.
struct Message {
  UINT message;
  WPARAM key;
  unsigned scan;
  bool extended;
  bool previouslyDown;
};

LPARAM FlagsOf(const Message& m) {
  const bool release = m.message == WM_KEYUP || m.message == WM_SYSKEYUP;
  return static_cast<LPARAM>(1 | (m.scan << 16) | (m.extended ? 1u << 24 : 0) |
                             (m.previouslyDown ? 1u << 30 : 0) | (release ? 1u << 31 : 0));
}

constexpr WPARAM NumLock = VK_NUMLOCK;
constexpr unsigned NumLockScan = 0x45, Pad1Scan = 0x4F, Pad2Scan = 0x50, Pad3Scan = 0x51;

// Recorded from Wine 8 on Xvfb while `xdotool key KP_1 KP_3 KP_1 KP_2 KP_3 KP_2` typed with Num
// Lock off: xdotool turns Num Lock on around each keypad key, and twice lets it go before the
// keypad key, whose release then comes as VK_NEXT or VK_DOWN. Windows keeps VK_NUMPAD3 and
// VK_NUMPAD2 down from then on, and their next presses come with bit 30 set.
const Message XdotoolKeypad[] = {
    {WM_KEYDOWN, NumLock, NumLockScan, true, false},
    {WM_KEYDOWN, VK_NUMPAD1, Pad1Scan, false, false},
    {WM_KEYUP, NumLock, NumLockScan, true, true},
    {WM_KEYUP, VK_NUMPAD1, Pad1Scan, false, true},
    {WM_KEYDOWN, NumLock, NumLockScan, true, false},
    {WM_KEYUP, NumLock, NumLockScan, true, true},
    {WM_KEYDOWN, NumLock, NumLockScan, true, false},
    {WM_KEYDOWN, VK_NUMPAD3, Pad3Scan, false, false},
    {WM_KEYUP, NumLock, NumLockScan, true, true},
    {WM_KEYDOWN, NumLock, NumLockScan, true, false},
    {WM_KEYUP, NumLock, NumLockScan, true, true},
    {WM_KEYUP, VK_NEXT, Pad3Scan, false, true},
    {WM_KEYDOWN, NumLock, NumLockScan, true, false},
    {WM_KEYDOWN, VK_NUMPAD1, Pad1Scan, false, false},
    {WM_KEYUP, NumLock, NumLockScan, true, true},
    {WM_KEYUP, VK_NUMPAD1, Pad1Scan, false, true},
    {WM_KEYDOWN, NumLock, NumLockScan, true, false},
    {WM_KEYUP, NumLock, NumLockScan, true, true},
    {WM_KEYDOWN, NumLock, NumLockScan, true, false},
    {WM_KEYDOWN, VK_NUMPAD2, Pad2Scan, false, false},
    {WM_KEYUP, NumLock, NumLockScan, true, true},
    {WM_KEYDOWN, NumLock, NumLockScan, true, false},
    {WM_KEYUP, NumLock, NumLockScan, true, true},
    {WM_KEYUP, VK_DOWN, Pad2Scan, false, true},
    {WM_KEYDOWN, NumLock, NumLockScan, true, false},
    {WM_KEYDOWN, VK_NUMPAD3, Pad3Scan, false, true},
    {WM_KEYUP, NumLock, NumLockScan, true, true},
    {WM_KEYUP, VK_NUMPAD3, Pad3Scan, false, true},
    {WM_KEYDOWN, NumLock, NumLockScan, true, false},
    {WM_KEYUP, NumLock, NumLockScan, true, true},
    {WM_KEYDOWN, NumLock, NumLockScan, true, false},
    {WM_KEYDOWN, VK_NUMPAD2, Pad2Scan, false, true},
    {WM_KEYUP, NumLock, NumLockScan, true, true},
    {WM_KEYDOWN, NumLock, NumLockScan, true, false},
    {WM_KEYUP, NumLock, NumLockScan, true, true},
    {WM_KEYUP, VK_DOWN, Pad2Scan, false, true},
};

// The keypad's digits that reach a form's key handler when the messages are translated and
// handed to the core as the back end does.
std::vector<forms::KeyCode> KeypadDigitsHandled(const std::vector<Message>& messages) {
  forms::Application application;
  forms::Form form;
  std::vector<forms::KeyCode> handled;
  form.OnKeyDown = [&](forms::Component&, forms::KeyCode& key, forms::ShiftState) {
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) handled.push_back(key);
  };
  forms::win32::KeyNames names;
  for (const Message& m : messages) {
    const auto stroke = names.Translate(m.message, m.key, FlagsOf(m));
    if (!stroke) continue;
    if (stroke->pressed) {
      form.KeyDown(stroke->key, 0);
    } else {
      form.KeyUp(stroke->key);
    }
  }
  return handled;
}

TEST(Win32Keys, KeypadKeysTypedByXdotoolUnderWineReachTheFormEveryTime) {
  const std::vector<forms::KeyCode> expected{VK_NUMPAD1, VK_NUMPAD3, VK_NUMPAD1,
                                             VK_NUMPAD2, VK_NUMPAD3, VK_NUMPAD2};
  EXPECT_EQ(KeypadDigitsHandled({std::begin(XdotoolKeypad), std::end(XdotoolKeypad)}), expected);
}

TEST(Win32Keys, AReleaseIsNamedAsThePressOfTheSameKeyWas) {
  struct Case {
    const char* what;
    Message message;
    KeyStroke stroke;
  };
  const Case cases[] = {
      {"keypad 3 pressed with Num Lock on",
       {WM_KEYDOWN, VK_NUMPAD3, Pad3Scan, false, false},
       {VK_NUMPAD3, true}},
      {"and let go with it off", {WM_KEYUP, VK_NEXT, Pad3Scan, false, true}, {VK_NUMPAD3, false}},
      {"the real Page Down (extended) is another key",
       {WM_KEYUP, VK_NEXT, Pad3Scan, true, true},
       {VK_NEXT, false}},
      {"a press with bit 30 set is a press all the same",
       {WM_KEYDOWN, VK_NUMPAD3, Pad3Scan, false, true},
       {VK_NUMPAD3, true}},
      {"a key pressed with Alt", {WM_SYSKEYDOWN, '1', 0x02, false, false}, {'1', true}},
      {"let go after Alt", {WM_KEYUP, '1', 0x02, false, true}, {'1', false}},
      {"a key made up without a scan code", {WM_KEYUP, '2', 0, false, true}, {'2', false}},
  };
  forms::win32::KeyNames names;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto stroke = names.Translate(c.message.message, c.message.key, FlagsOf(c.message));
    ASSERT_TRUE(stroke.has_value());
    EXPECT_EQ(stroke->key, c.stroke.key);
    EXPECT_EQ(stroke->pressed, c.stroke.pressed);
  }
  EXPECT_FALSE(names.Translate(WM_CHAR, '1', 0).has_value());
}

}  // namespace
