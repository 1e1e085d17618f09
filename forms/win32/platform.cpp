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

class Win32Platform : public Platform {
 public:
  explicit Win32Platform(const Rect& mainWindowBounds) {
    // Before any window exists: the system fixes a window's DPI handling when it is made.
    win32::ReadDisplayScale(mainWindowBounds);
    win32::InstallGdiTextMeasurer(win32::DisplayScale());
  }

  std::unique_ptr<FormPeer> Realize(Form& form) override {
    // The application's first form is its main form and owns the others, which keeps the
    // dialogs above it and out of the task bar.
    auto window = std::make_unique<win32::FormWindow>(form, mainWindow_);
    if (mainForm_ == nullptr) {
      mainForm_ = &form;
      mainWindow_ = window->Handle();
    }
    return window;
  }

  void Run(Form& mainForm) override {
    mainForm.Show();
    while (mainForm.Showing() && win32::PumpOneMessage()) {
    }
  }

  void ShowError(const std::string& message) override {
    const std::string title =
        mainForm_ != nullptr && !mainForm_->Caption.empty() ? mainForm_->Caption : "Erreur";
    HWND owner = mainWindow_ != nullptr && IsWindowVisible(mainWindow_) ? mainWindow_ : nullptr;
    MessageBoxW(owner, win32::Widen(message).c_str(), win32::Widen(title).c_str(),
                MB_OK | MB_ICONERROR);
  }

 private:
  Form* mainForm_ = nullptr;
  HWND mainWindow_ = nullptr;
};

}  // namespace

std::unique_ptr<Platform> MakeDefaultPlatform(const Rect& mainWindowBounds) {
  return std::make_unique<Win32Platform>(mainWindowBounds);
}

}  // namespace forms
