#pragma once

#include <memory>
#include <vector>

#include "forms/form.h"
#include "forms/peer.h"
#include "forms/win32/child_control.h"
#include "forms/win32/display_scale.h"
#include "forms/win32/windows_api.h"

namespace forms::win32 {

class AccessibleForm;

// A form realised as a top-level window: a double-buffered canvas for the non-windowed
// controls, native children for the windowed ones, the menu bar and scroll bars.
class FormWindow : public FormPeer {
 public:
  // `owner` keeps a dialog above the main window; null for the main window itself.
  FormWindow(Form& form, HWND owner);
  ~FormWindow() override;
  FormWindow(const FormWindow&) = delete;
  FormWindow& operator=(const FormWindow&) = delete;

  HWND Handle() const { return handle_; }
  Form& Source() const { return form_; }
  // The form window whose handle this is; null for any other window.
  static FormWindow* FromHandle(HWND window);

  void Invalidate(const Rect& r) override;
  void RepaintNow() override;
  void ControlAdded(Control& control) override;
  void ControlRemoved(Control& control) override;
  void ControlChanged(Control& control) override;
  void Show() override;
  void Hide() override;
  void ShowModal() override;
  void AccessibleChanged() override;
  void Announce(const std::string& sentence) override;

  // Logical client pixels to this window's pixels, at the display scale and scroll position.
  ClientMapping Mapping() const { return {scale_, scrollX_, scrollY_}; }

 private:
  // Menu items and child controls share WM_COMMAND ids; IDOK and IDCANCEL stay free for the
  // dialog keys.
  static constexpr int MenuIdBase = 1000;
  static constexpr int ChildIdBase = 100;
  // Posted to itself so that layout runs once after a burst of changes, not inside each one.
  static constexpr UINT LayoutMessage = WM_APP + 1;
  // Logical pixels a scroll arrow or a wheel notch moves by.
  static constexpr int ScrollStep = 16;

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

  void Paint();
  void AskForLayout();
  // Hands the areas marked since the last time to the system, which then sends WM_PAINT.
  void HandOverUnpainted();
  void UpdateLayout();
  void ScrollBy(int bar, WPARAM request);
  void ScrollTo(int x, int y);
  void Press(MouseButton button, WPARAM wParam, LPARAM lParam);
  void Move(WPARAM wParam, LPARAM lParam);
  void Release(MouseButton button, WPARAM wParam, LPARAM lParam);
  void CaptureLost();
  void Command(WPARAM wParam, LPARAM lParam);
  // A length of logical pixels (the scroll step, say) in window pixels.
  int Scaled(int length) const { return ScaledLength(length, scale_); }
  ChildControl* ChildOf(const Control& control) const;
  ChildControl* ChildOf(HWND handle) const;
  void SortByTabOrder();
  HMENU BuildMenu() const;
  // WM_GETOBJECT: the program's own objects for the client area and the accessible groups,
  // made on the first request; 0 leaves the question to the system.
  LRESULT AnswerGetObject(WPARAM wParam, LPARAM objectId);

  Form& form_;
  HWND handle_ = nullptr;
  HICON icon_ = nullptr;
  std::vector<std::unique_ptr<ChildControl>> children_;
  int nextChildId_;
  // Display pixels per logical pixel, the same for every window of the program.
  double scale_ = DisplayScale();
  // The scroll position, in window pixels: the scaled content's pixel at the client area's
  // top-left corner.
  int scrollX_ = 0;
  int scrollY_ = 0;
  bool horizontalBar_ = false;
  bool verticalBar_ = false;
  int clientW_ = -1;
  int clientH_ = -1;
  bool layoutPending_ = false;
  // The areas marked for painting and not yet handed to the system: one region for a burst of
  // changes, since Wine makes every InvalidateRect a round trip to its server, and a first
  // step of the solution moves hundreds of discs unseen before it shows one move.
  HRGN unpainted_ = nullptr;
  bool inLayout_ = false;
  // Our own ReleaseCapture also reports a lost capture, which is no loss.
  bool releasingCapture_ = false;
  bool shownBefore_ = false;
  // What screen readers are shown; made when one first asks.
  std::unique_ptr<AccessibleForm> accessible_;
};

}  // namespace forms::win32
