#include <emscripten/emscripten.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "forms/application.h"
#include "forms/button.h"
#include "forms/form.h"
#include "forms/key_repeats.h"
#include "forms/memo.h"
#include "forms/menu.h"
#include "forms/peer.h"
#include "forms/text.h"
#include "forms/web/dom.h"
#include "forms/web/form_peer.h"
#include "forms/web/web_canvas.h"

namespace forms {

namespace {

// Asks the page's font, which is the one the canvas draws with and the elements show.
class PageTextMeasurer : public TextMeasurer {
 public:
  TextSize Measure(std::string_view utf8, const Font& font) const override {
    const double scale = web::PageScale();
    double size[2] = {};
    forms_web_measure(utf8.data(), static_cast<int>(utf8.size()), web::FontPixels(font, scale),
                      font.bold ? 1 : 0, size);
    // Rounded up, so that a box sized to the text holds the text drawn at the scale.
    return {static_cast<int>(std::ceil(size[0] / scale - 1e-6)),
            static_cast<int>(std::ceil(size[1] / scale - 1e-6))};
  }
};

class WebPlatform : public Platform {
 public:
  WebPlatform() { InstallTextMeasurer(std::make_unique<PageTextMeasurer>()); }

  std::unique_ptr<FormPeer> Realize(Form& form, bool mainForm) override {
    return std::make_unique<web::WebFormPeer>(form, ++formCount_, mainForm);
  }

  // The page is the loop: once the main form is shown, main returns and the browser calls in
  // with each event. Main's application lives on (see OutlivesMain), and main ends without the
  // exception Emscripten would throw to leave it: a page's first exception costs it about a
  // millisecond, which would come before the first board's frame.
  void Run(Form& mainForm) override { mainForm.Show(); }
  bool OutlivesMain() const override { return true; }

  void ShowError(const std::string& title, const std::string& message) override {
    forms_web_show_error(title.c_str(), message.c_str());
  }

 private:
  int formCount_ = 0;
};

MouseButton ButtonOf(int pageButton) {
  switch (static_cast<web::PageButton>(pageButton)) {
    case web::PageButton::Middle:
      return MouseButton::Middle;
    case web::PageButton::Right:
      return MouseButton::Right;
    default:
      return MouseButton::Left;
  }
}

// Every event ends alike: modal waits that have their answer end, and every form paints what
// changed.
void AfterEvent() {
  for (int id = 1; web::WebFormPeer* peer = web::PeerOf(id); ++id) peer->AfterEvent();
}

}  // namespace

// The page scrolls when the viewport is smaller than the layout, and its backing store follows
// the browser's own pixel ratio: no scale has to be chosen to fit the main window.
std::unique_ptr<Platform> MakeDefaultPlatform(const Rect&) {
  return std::make_unique<WebPlatform>();
}

}  // namespace forms

using forms::web::PeerOf;

// The events the page hands in, one at a time; the page holds back any that arrive while one is
// still running (a replay waiting for the next frame, a modal form waiting for its answer).
extern "C" {

// kind: a forms::web::PointerEvent.
EMSCRIPTEN_KEEPALIVE void web_pointer(int form, int kind, int button, int shift, int x, int y) {
  forms::web::WebFormPeer* peer = PeerOf(form);
  if (peer == nullptr) return;
  forms::PointerRouter& router = peer->Source().Pointer();
  const forms::MouseButton pressed = forms::ButtonOf(button);
  const auto state = static_cast<forms::ShiftState>(shift);
  forms::RunGuarded([&] {
    using forms::web::PointerEvent;
    switch (static_cast<PointerEvent>(kind)) {
      case PointerEvent::Press:
        router.Press(pressed, state, x, y);
        break;
      case PointerEvent::Move:
        router.Move(state, x, y);
        break;
      case PointerEvent::Release:
        router.Release(pressed, state, x, y);
        break;
      case PointerEvent::CaptureLost:
        router.CancelCapture();
        break;
    }
  });
  forms::AfterEvent();
}

EMSCRIPTEN_KEEPALIVE void web_button(int form, int control) {
  forms::web::WebFormPeer* peer = PeerOf(form);
  if (peer == nullptr) return;
  if (auto* button = dynamic_cast<forms::Button*>(peer->ControlOf(control))) {
    forms::RunGuarded([button] { button->Click(); });
  }
  forms::AfterEvent();
}

// A press in a text box, at a position in its client area (inside its border).
EMSCRIPTEN_KEEPALIVE void web_text_box_press(int form, int control, int button, int shift, int x,
                                             int y) {
  forms::web::WebFormPeer* peer = PeerOf(form);
  if (peer == nullptr) return;
  auto* memo = dynamic_cast<forms::Memo*>(peer->ControlOf(control));
  if (memo != nullptr && memo->OnMouseDown) {
    const forms::MouseButton pressed = forms::ButtonOf(button);
    const auto state = static_cast<forms::ShiftState>(shift);
    forms::RunGuarded([&] { memo->OnMouseDown(*memo, pressed, state, x, y); });
  }
  forms::AfterEvent();
}

EMSCRIPTEN_KEEPALIVE void web_menu(int form, int index) {
  forms::web::WebFormPeer* peer = PeerOf(form);
  if (peer == nullptr) return;
  forms::Form& source = peer->Source();
  if (source.Menu != nullptr && index >= 0 &&
      index < static_cast<int>(source.Menu->Items().size())) {
    forms::MenuItem* item = source.Menu->Items()[static_cast<std::size_t>(index)].get();
    forms::RunGuarded([item] { item->Click(); });
  }
  forms::AfterEvent();
}

// Enter, where no focused button takes it.
EMSCRIPTEN_KEEPALIVE void web_default_button(int form) {
  forms::web::WebFormPeer* peer = PeerOf(form);
  if (peer == nullptr) return;
  forms::Form& source = peer->Source();
  forms::RunGuarded([&source] { source.PressDefaultButton(); });
  forms::AfterEvent();
}

// The dialog's close button or Escape.
EMSCRIPTEN_KEEPALIVE void web_close(int form) {
  forms::web::WebFormPeer* peer = PeerOf(form);
  if (peer == nullptr) return;
  forms::Form& source = peer->Source();
  forms::RunGuarded([&source] { source.Close(); });
  forms::AfterEvent();
}

// A key pressed anywhere in the form's part of the page, before the element with the focus sees
// it; `key` is already the forms library's code for it. Non-zero when the form took the key, so
// that the page drops it.
EMSCRIPTEN_KEEPALIVE int web_key(int form, int key, int shift) {
  forms::web::WebFormPeer* peer = PeerOf(form);
  if (peer == nullptr) return 0;
  forms::Form& source = peer->Source();
  bool taken = false;
  forms::RunGuarded([&] {
    taken = source.KeyDown(static_cast<forms::KeyCode>(key), static_cast<forms::ShiftState>(shift));
  });
  forms::AfterEvent();
  return taken ? 1 : 0;
}

// What a read-only text box does with a key typed into it (forms::MemoKey).
EMSCRIPTEN_KEEPALIVE int web_text_box_key(int key, int shift) {
  return static_cast<int>(forms::Memo::KeyAction(static_cast<forms::KeyCode>(key),
                                                 static_cast<forms::ShiftState>(shift)));
}

EMSCRIPTEN_KEEPALIVE void web_key_up(int form, int key) {
  forms::web::WebFormPeer* peer = PeerOf(form);
  if (peer != nullptr) peer->Source().KeyUp(static_cast<forms::KeyCode>(key));
}

// The page lost the keyboard to another window or tab.
EMSCRIPTEN_KEEPALIVE void web_keyboard_lost() {
  forms::KeyboardLost();
}

// A screen reader activated an item of an accessible group: a peg, which then acts as its key.
EMSCRIPTEN_KEEPALIVE void web_accessible_action(int form, int group, int item) {
  forms::web::WebFormPeer* peer = PeerOf(form);
  if (peer == nullptr) return;
  const auto& groups = peer->Source().AccessibleGroups;
  if (group >= 0 && group < static_cast<int>(groups.size())) {
    const auto& items = groups[static_cast<std::size_t>(group)].Items;
    if (item >= 0 && item < static_cast<int>(items.size())) {
      // A copy: the action may change the group.
      const std::function<void()> action = items[static_cast<std::size_t>(item)].DoDefault;
      if (action) forms::RunGuarded(action);
    }
  }
  forms::AfterEvent();
}

EMSCRIPTEN_KEEPALIVE void web_viewport_changed(int form) {
  forms::web::WebFormPeer* peer = PeerOf(form);
  if (peer == nullptr) return;
  forms::RunGuarded([peer] { peer->ViewportChanged(); });
  forms::AfterEvent();
}
}
