#pragma once

#include <memory>
#include <string>

#include "forms/control.h"
#include "forms/win32/display_scale.h"
#include "forms/win32/windows_api.h"

namespace forms::win32 {

// A windowed control realised as a native child window (BUTTON or EDIT) of its form.
class ChildControl {
 public:
  ChildControl(Control& control, HWND handle, int id)
      : control_(control), handle_(handle), id_(id) {}
  ~ChildControl();
  ChildControl(const ChildControl&) = delete;
  ChildControl& operator=(const ChildControl&) = delete;

  Control& Source() const { return control_; }
  HWND Handle() const { return handle_; }
  int Id() const { return id_; }

  // Brings the native window in line with the control: place, text, default, enabled and shown
  // state.
  // The mapping places the control's logical bounds in its parent's window pixels.
  void Sync(const ClientMapping& mapping);

 private:
  Control& control_;
  HWND handle_;
  int id_;
  // What the window shows, so an unchanged text is not set again: setting an edit's text
  // moves its caret and selection back to the start.
  std::wstring shownText_;
  // Whether the button shows the default button's frame.
  bool shownDefault_ = false;
};

// The native window for a windowed control, or null for a kind this back end does not know.
// Its fonts are the layout's at the mapping's scale.
std::unique_ptr<ChildControl> MakeChildControl(Control& control, HWND parent, int id,
                                               const Font& formFont, double scale);

}  // namespace forms::win32
