// The form window's part in what screen readers are shown: the objects are made on the first
// request of one, and until then changes and sentences cost nothing.
#include "forms/win32/form_window.h"

#include "forms/win32/accessible_form.h"

namespace forms::win32 {

namespace {

// Set by screen readers while they run (the system's own Narrator, NVDA, JAWS), so that the
// first sentence is not lost when no reader has asked for the window's objects yet.
bool ScreenReaderRunning() {
  BOOL running = FALSE;
  return SystemParametersInfoW(SPI_GETSCREENREADER, 0, &running, 0) && running;
}

}  // namespace

LRESULT FormWindow::AnswerGetObject(WPARAM wParam, LPARAM objectId) {
  const auto id = static_cast<LONG>(static_cast<DWORD>(objectId));
  const auto groups = static_cast<LONG>(form_.AccessibleGroups.size());
  const bool ours = id == OBJID_CLIENT || (id >= AccessibleForm::GroupObjectIdBase &&
                                           id < AccessibleForm::GroupObjectIdBase + groups);
  if (!ours) return 0;
  if (!accessible_) {
    const AccessibilityRuntime* runtime = AccessibilityRuntime::Get();
    if (runtime == nullptr) return 0;
    accessible_ = std::make_unique<AccessibleForm>(*this, *runtime);
  }
  return accessible_->Answer(wParam, objectId);
}

void FormWindow::AccessibleChanged() {
  if (accessible_) accessible_->Changed();
}

void FormWindow::Announce(const std::string& sentence) {
  if (!accessible_ && ScreenReaderRunning()) {
    if (const AccessibilityRuntime* runtime = AccessibilityRuntime::Get()) {
      accessible_ = std::make_unique<AccessibleForm>(*this, *runtime);
    }
  }
  if (accessible_) accessible_->Announce(sentence);
}

}  // namespace forms::win32
