#pragma once

#include <functional>
#include <string>

#include "forms/canvas.h"
#include "forms/geometry.h"

namespace forms {

class Form;
class Control;

// Anything that can send an event: forms, controls and menu items.
class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  std::string Name;
};

enum class MouseButton { Left, Right, Middle };

// Modifier keys and held buttons at the time of an event.
using ShiftState = unsigned;
namespace shift {
inline constexpr ShiftState Shift = 1, Alt = 2, Ctrl = 4, Left = 8, Right = 16, Middle = 32;
}

using NotifyEvent = std::function<void(Component& sender)>;
using MouseEvent =
    std::function<void(Control& sender, MouseButton button, ShiftState shift, int x, int y)>;
using MouseMoveEvent = std::function<void(Control& sender, ShiftState shift, int x, int y)>;

enum class Align { None, Top };

// A control on a form. Its bounds are relative to its parent (the form's client area when it
// has no parent control). Every change that shows is reported to the form so the window can
// repaint just what changed.
class Control : public Component {
 public:
  explicit Control(Form& owner);
  ~Control() override;

  Form& Owner() const { return owner_; }
  Control* Parent() const { return parent_; }
  void SetParent(Control* parent);

  int Left() const { return bounds_.left; }
  int Top() const { return bounds_.top; }
  int Width() const { return bounds_.width; }
  int Height() const { return bounds_.height; }
  void SetLeft(int v) { SetBounds({v, bounds_.top, bounds_.width, bounds_.height}); }
  void SetTop(int v) { SetBounds({bounds_.left, v, bounds_.width, bounds_.height}); }
  void SetWidth(int v) { SetBounds({bounds_.left, bounds_.top, v, bounds_.height}); }
  void SetHeight(int v) { SetBounds({bounds_.left, bounds_.top, bounds_.width, v}); }
  virtual void SetBounds(const Rect& bounds);
  const Rect& Bounds() const { return bounds_; }
  // Bounds in the form's client coordinates.
  Rect ClientBounds() const;
  // The part of ClientBounds that shows: a control is cut by each of its parents, as a child
  // window is by its parent.
  Rect VisibleClientBounds() const;

  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  // Visible itself and through every parent.
  bool Showing() const;
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);

  Align GetAlign() const { return align_; }
  void SetAlign(Align a);

  // Windowed controls are toolkit widgets that sit above everything the form's canvas paints.
  virtual bool IsWindowed() const { return false; }
  // Paints a non-windowed control; `at` is its rectangle in client coordinates.
  virtual void Paint(Canvas& canvas, const Rect& at) const;

  // What a screen reader calls the control; empty means its caption, as for most controls. A
  // label that shows only a number is named by the sentence it completes.
  const std::string& AccessibleName() const { return accessibleName_; }
  void SetAccessibleName(std::string name);
  // Left out of what a screen reader is shown: a picture that something else already names,
  // or a label whose text another control's name already says.
  bool AccessibleHidden() const { return accessibleHidden_; }
  void SetAccessibleHidden(bool hidden);

  MouseEvent OnMouseDown;
  MouseEvent OnMouseUp;
  MouseMoveEvent OnMouseMove;
  bool HandlesMouse() const { return OnMouseDown || OnMouseUp || OnMouseMove; }

 protected:
  // Marks the control's area for repainting and tells the window a property changed.
  void Changed();

 private:
  Form& owner_;
  Control* parent_ = nullptr;
  Rect bounds_;
  bool visible_ = true;
  bool enabled_ = true;
  Align align_ = Align::None;
  std::string accessibleName_;
  bool accessibleHidden_ = false;
};

}  // namespace forms
