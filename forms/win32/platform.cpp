#include <memory>
#include <string>

#include "forms/form.h"
#include "forms/peer.h"
#include "forms/win32/display_scale.h"
#include "forms/win32/form_window.h"
#include "forms/win32/message_loop.h"
#include "forms/win32/text_measurer.h"
#include "forms/win32/wide_text.h"
#include "forms/win32/windows_api.h"

namespace forms {

namespace {

// A form other than the main one gets its window when it is first shown. Until then there is
// nothing on the screen to paint or to keep in step with its controls: the window, made then,
// takes the form as it is. Each window made at start-up is a window of the X server's under
// Wine, with its icon, and the About and help boxes may never be opened.
class WindowWhenShown : public FormPeer {
 public:
  WindowWhenShown(Form& form, HWND owner) : form_(form), owner_(owner) {}

  void Invalidate(const Rect& r) override {
    if (window_) window_->Invalidate(r);
  }
  void RepaintNow() override {
    if (window_) window_->RepaintNow();
  }
  void ControlAdded(Control& control) override {
    if (window_) window_->ControlAdded(control);
  }
  void ControlRemoved(Control& control) override {
    if (window_) window_->ControlRemoved(control);
  }
  void ControlChanged(Control& control) override {
    if (window_) window_->ControlChanged(control);
  }
  void Show() override { Window().Show(); }
  void Hide() override {
    if (window_) window_->Hide();
  }
  void ShowModal() override { Window().ShowModal(); }
  void AccessibleChanged() override {
    if (window_) window_->AccessibleChanged();
  }
  void Announce(const std::string& sentence) override {
    if (window_) window_->Announce(sentence);
  }

 private:
  win32::FormWindow& Window() {
    if (!window_) window_ = std::make_unique<win32::FormWindow>(form_, owner_);
    return *window_;
  }

  Form& form_;
  HWND owner_;
  std::unique_ptr<win32::FormWindow> window_;
};

class Win32Platform : public Platform {
 public:
  explicit Win32Platform(const Rect& mainWindowBounds) {
    // Before any window exists: the system fixes a window's DPI handling when it is made.
    win32::ReadDisplayScale(mainWindowBounds);
    win32::InstallGdiTextMeasurer(win32::DisplayScale());
  }

  std::unique_ptr<FormPeer> Realize(Form& form, bool mainForm) override {
    // The main form owns the others, which keeps the dialogs above it and out of the task bar.
    if (!mainForm) return std::make_unique<WindowWhenShown>(form, mainWindow_);
    auto window = std::make_unique<win32::FormWindow>(form, nullptr);
    mainWindow_ = window->Handle();
    return window;
  }

  void Run(Form& mainForm) override {
    mainForm.Show();
    while (mainForm.Showing() && win32::PumpOneMessage()) {
    }
  }

  void ShowError(const std::string& title, const std::string& message) override {
    HWND owner = mainWindow_ != nullptr && IsWindowVisible(mainWindow_) ? mainWindow_ : nullptr;
    MessageBoxW(owner, win32::Widen(message).c_str(), win32::Widen(title).c_str(),
                MB_OK | MB_ICONERROR);
  }

 private:
  HWND mainWindow_ = nullptr;
};

}  // namespace

std::unique_ptr<Platform> MakeDefaultPlatform(const Rect& mainWindowBounds) {
  return std::make_unique<Win32Platform>(mainWindowBounds);
}

}  // namespace forms
