#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "forms/control.h"
#include "forms/form.h"
#include "forms/win32/accessibility_runtime.h"
#include "forms/win32/windows_api.h"

namespace forms::win32 {

class FormWindow;

// What a screen reader finds in a form window beyond its native children: the window's client
// area as an accessible object of the program's own, whose children are the form's accessible
// groups (the board, each with its items, the pegs), the labels that say something (the
// counter, the win message) and the native child windows, which keep the system's own objects.
// Made on a screen reader's first request, so a player without one pays nothing for it.
class AccessibleForm {
 public:
  // The object ids a group answers to in WM_GETOBJECT and in the events about its items:
  // positive ids are the program's own.
  static constexpr LONG GroupObjectIdBase = 1;
  // The children of the client object that hold the last announcements, for the readers that
  // learn of them from alert events: each sentence has its own id, so a reader that asks late
  // still reads the sentence its event was about, not a later one. Listed among no children,
  // so no reader comes upon an old sentence while exploring.
  static constexpr LONG AnnouncementChildIdBase = 0x10000;
  static constexpr LONG AnnouncementsKept = 16;
  static bool IsAnnouncement(LONG childId) {
    return childId >= AnnouncementChildIdBase &&
           childId < AnnouncementChildIdBase + AnnouncementsKept;
  }

  AccessibleForm(const FormWindow& window, const AccessibilityRuntime& runtime);
  ~AccessibleForm();
  AccessibleForm(const AccessibleForm&) = delete;
  AccessibleForm& operator=(const AccessibleForm&) = delete;

  // The answer to WM_GETOBJECT for the client and the groups; 0 for any other object id.
  LRESULT Answer(WPARAM wParam, LPARAM objectId);
  // Compares what a reader can read now with what it was last told, and raises the events
  // for what changed.
  void Changed();
  void Announce(const std::string& sentence);

  // One child of the client object, in the order a reader walks them.
  struct Part {
    enum class Kind { Group, Text, Window } kind = Kind::Group;
    std::size_t group = 0;
    const Control* control = nullptr;
    HWND window = nullptr;
  };
  // Read afresh at every question: the client's children, child id n being Parts()[n - 1].
  std::vector<Part> Parts() const;
  static std::wstring TextName(const Control& label);

  HWND Handle() const;
  Form& Source() const;
  const AccessibilityRuntime& Runtime() const { return runtime_; }
  // Whether the window takes input now (not while a modal form is up).
  bool TakesInput() const;
  // A rectangle of logical client pixels on the screen, as a reader's locations are.
  RECT ScreenRect(const Rect& logical) const;
  // The logical client pixel under a screen point.
  POINT LogicalPoint(LONG screenX, LONG screenY) const;
  // The sentence of an announcement's child id.
  const std::wstring& Announcement(LONG childId) const;
  // Each with a reference for the caller; null for a group that does not exist.
  IDispatch* ClientObject() const;
  IDispatch* GroupObject(std::size_t group);

 private:
  // What readers were last told: each group's item names and the named texts.
  struct Told {
    std::vector<std::vector<std::wstring>> items;
    std::vector<std::pair<const Control*, std::wstring>> texts;
  };
  Told Now() const;

  const FormWindow& window_;
  const AccessibilityRuntime& runtime_;
  IAccessible* client_ = nullptr;
  std::vector<IAccessible*> groups_;
  Told told_;
  std::array<std::wstring, AnnouncementsKept> announcements_;
  LONG nextAnnouncement_ = 0;
};

}  // namespace forms::win32
