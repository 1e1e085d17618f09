#pragma once

#include <memory>
#include <string>
#include <vector>

#include "forms/accessibility.h"
#include "forms/button.h"
#include "forms/control.h"
#include "forms/graphics.h"
#include "forms/keyboard.h"
#include "forms/menu.h"
#include "forms/peer.h"
#include "forms/pointer_router.h"

namespace forms {

enum class WindowState { Normal, Maximized };
enum class BorderStyle { Sizeable, Dialog };
enum class FormPosition { Designed, ScreenCenter };

// A top-level window and the controls it owns, in creation order (which is also the order in
// which the non-windowed ones paint).
class Form : public Component {
 public:
  Form();
  ~Form() override;

  std::string Caption;
  // Where the window sits when it is neither maximized nor centred, in screen pixels.
  Rect NormalBounds{0, 0, 400, 300};
  WindowState InitialState = WindowState::Normal;
  BorderStyle Border = BorderStyle::Sizeable;
  FormPosition Position = FormPosition::Designed;
  // For dialogs: the client size the layout was made for.
  int DesignClientWidth = 0;
  int DesignClientHeight = 0;
  Font FormFont;
  Color FormColor = colors::ButtonFace;
  Picture Icon;
  MainMenu* Menu = nullptr;
  NotifyEvent OnCreate;
  // Sees every key pressed in the window before the control with the focus does.
  KeyEvent OnKeyDown;

  template <class T>
  T& Create() {
    auto control = std::make_unique<T>(*this);
    T& result = *control;
    controls_.push_back(std::move(control));
    Added(result);
    return result;
  }
  MainMenu& CreateMenu();
  void Destroy(Control& control);
  const std::vector<std::unique_ptr<Control>>& Controls() const { return controls_; }
  // The windowed controls in the order Tab visits them: by their TabOrder, and in creation
  // order where that is the same.
  std::vector<Control*> TabOrder() const;
  // The rectangle from the client origin that holds every showing control.
  Rect ContentExtent() const;

  // The window reports its client size here so aligned controls follow it.
  void ClientResized(int width, int height);
  int ClientWidth() const { return clientWidth_; }

  void Show();
  void Hide();
  bool Showing() const { return showing_; }
  // Asks to close: a modal form ends its modal loop, any other form is hidden.
  void Close();
  int ShowModal();
  bool InModalLoop() const { return inModalLoop_; }
  int GetModalResult() const { return modalResult_; }
  void SetModalResult(int result) { modalResult_ = result; }
  Button* DefaultButton() const;
  // Enter, where no button with the focus took it: clicks the default button if it can be
  // pressed (showing and enabled); true when it did. Windows and the browser press a focused
  // button on Enter themselves; FLTK's buttons take only Space, so the FLTK back end presses the
  // focused one itself before it asks here.
  bool PressDefaultButton();

  // Paints the non-windowed controls that show in `dirty`, a client rectangle, in creation order
  // (so later ones paint above earlier ones), each clipped to the part of it that shows there:
  // a control is cut by its parents, as a child window is by its parent. The back end has
  // filled `dirty` with the form's colour first.
  void PaintControls(Canvas& canvas, const Rect& dirty) const;

  void Invalidate(const Rect& r);
  // Brings the whole window on the screen up to date now, before returning.
  void Repaint();

  PointerRouter& Pointer() { return pointer_; }
  const PointerRouter& Pointer() const { return pointer_; }

  // The one entry for keys: each back end calls it for every key pressed while the window has
  // the keyboard, whichever of its controls has the focus, before that control sees the key,
  // and calls KeyUp for every key let go. `key` is the key's code in forms/keyboard.h, `shift`
  // the modifiers held. A press that only repeats a held key does not reach OnKeyDown (a player
  // who holds a peg key a moment too long must not put the disc down again): which presses
  // those are is decided here, from the presses and releases themselves (KeyRepeats). True when
  // the form took the key: the back end must then drop it, so the focused control neither acts
  // on it nor types it.
  bool KeyDown(KeyCode key, ShiftState shift);
  void KeyUp(KeyCode key);

  // What screen readers are shown beyond the controls: parts painted on the canvas, such as the
  // board and its pegs. Whoever changes them calls AccessibleChanged.
  std::vector<AccessibleGroup> AccessibleGroups;
  // Something a screen reader reads changed: a group, a label's caption, a control's accessible
  // name or hidden flag. The back end compares with what it last told and raises its events.
  void AccessibleChanged();
  // One short sentence for screen readers to speak once, after whatever they are saying; it is
  // not kept anywhere a reader could read it again.
  void Announce(const std::string& sentence);

  void AttachPeer(std::unique_ptr<FormPeer> peer);
  FormPeer* Peer() const { return peer_.get(); }

  // Runs OnCreate; the application calls it once the form's layout is built.
  void DoCreate();

  // A control's shown properties changed; its old area has already been invalidated.
  void ControlChanged(Control& control);

 private:
  void Added(Control& control);

  std::vector<std::unique_ptr<Control>> controls_;
  std::vector<std::unique_ptr<MainMenu>> menus_;
  PointerRouter pointer_{*this};
  std::unique_ptr<FormPeer> peer_;
  int clientWidth_ = 0;
  int modalResult_ = mrNone;
  bool showing_ = false;
  bool inModalLoop_ = false;
};

}  // namespace forms
