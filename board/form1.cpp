/*
 * Builds the main window from the layout specs and wires each control to its handler; on creation
 * it makes the starting discs and the accessible board. Shape4 is the disc template: its bound
 * mouse handlers, pen, brush and height are copied onto every disc that BuildDiscs makes. The peg
 * accessors pick the field of peg 1, 2 or 3 by number, so the rules code can treat the three pegs
 * alike.
 */
#include "board/form1.h"

#include <string>

#include "board/board_constants.h"
#include "board/decimal.h"
#include "forms/bound.h"
#include "resources/icon.h"
#include "resources/main_window_layout.h"

namespace {

namespace ui = layout::main_window;

forms::Shape* MakeShape(forms::Form& form, const layout::ShapeSpec& entry) {
  auto& shape = form.Create<forms::Shape>();
  shape.SetBounds(entry.bounds);
  shape.SetBrush({entry.brush});
  shape.SetVisible(entry.visible);
  return &shape;
}

forms::Label* MakeLabel(forms::Form& form, const layout::LabelSpec& entry) {
  auto& label = form.Create<forms::Label>();
  label.SetFont(entry.font);
  label.SetCaption(entry.caption);
  // Only the position comes from the spec; width and height are the label's own, read after the
  // font and caption are set.
  label.SetBounds({entry.left, entry.top, label.Width(), label.Height()});
  return &label;
}

forms::Button* MakeButton(forms::Form& form, const layout::ButtonSpec& entry) {
  auto& button = form.Create<forms::Button>();
  button.SetBounds(entry.bounds);
  button.SetCaption(entry.caption);
  button.TabOrder = entry.tabOrder;
  return &button;
}

}  // namespace

TForm1::TForm1() {
  Caption = ui::Window.caption;
  NormalBounds = ui::Window.normalBounds;
  InitialState = forms::WindowState::Maximized;
  FormFont = ui::Window.font;
  Icon = resources::ProgramIcon();

  Shape1 = MakeShape(*this, ui::Shape1);
  Shape2 = MakeShape(*this, ui::Shape2);
  Shape3 = MakeShape(*this, ui::Shape3);
  Shape4 = MakeShape(*this, ui::Shape4);
  // These must be bound before FormCreate, since BuildDiscs copies them onto each disc.
  Shape4->OnMouseDown = forms::Bind(this, &TForm1::Shape4MouseDown);
  Shape4->OnMouseMove = forms::Bind(this, &TForm1::Shape4MouseMove);
  Shape4->OnMouseUp = forms::Bind(this, &TForm1::Shape4MouseUp);
  Label1 = MakeLabel(*this, ui::Label1);
  Label2 = MakeLabel(*this, ui::Label2);
  Label3 = MakeLabel(*this, ui::Label3);
  Bevel1 = &Create<forms::Bevel>();
  Bevel1->SetHeight(ui::Bevel1Height);
  Bevel1->SetAlign(forms::Align::Top);
  Button1 = MakeButton(*this, ui::Button1);
  Button1->OnClick = forms::Bind(this, &TForm1::Button1Click);
  Memo1 = &Create<forms::Memo>();
  Memo1->SetBounds(ui::Memo1.bounds);
  Memo1->SetFont(ui::Memo1.font);
  Memo1->TabOrder = ui::Memo1.tabOrder;
  Memo1->SetLines({ui::Memo1.lines.begin(), ui::Memo1.lines.end()});
  Memo1->OnMouseDown = forms::Bind(this, &TForm1::Memo1MouseDown);
  Button2 = MakeButton(*this, ui::Button2);
  Button2->OnClick = forms::Bind(this, &TForm1::Button2Click);
  Button3 = MakeButton(*this, ui::Button3);
  Button3->OnClick = forms::Bind(this, &TForm1::Button3Click);
  Button4 = MakeButton(*this, ui::Button4);
  Button4->OnClick = forms::Bind(this, &TForm1::Button4Click);
  Button5 = MakeButton(*this, ui::Button5);
  Button5->OnClick = forms::Bind(this, &TForm1::Button5Click);

  MainMenu1 = &CreateMenu();
  About1 = &MainMenu1->Add(ui::About1Caption);
  About1->OnClick = forms::Bind(this, &TForm1::About1Click);
  Menu = MainMenu1;

  OnCreate = forms::Bind(this, &TForm1::FormCreate);
  OnKeyDown = forms::Bind(this, &TForm1::FormKeyDown);
}

void TForm1::FormCreate(forms::Component&) {
  Button5->SetEnabled(false);
  Button4->SetEnabled(false);
  // Set before BuildDiscs, which makes and stacks that many discs.
  DiscCount = board::StartDiscs;
  BuildDiscs();
  // Runs after the discs exist, since it reads the pegs' width records to name the pegs.
  SetUpAccessibleBoard();
}

forms::Shape& TForm1::PegShape(std::int32_t n) const {
  // Any number other than 1 or 2 gives peg 3, as in the three accessors below.
  return n == 1 ? *Shape1 : n == 2 ? *Shape2 : *Shape3;
}

std::int32_t& TForm1::StackTop(std::int32_t n) {
  return n == 1 ? StackTop1 : n == 2 ? StackTop2 : StackTop3;
}

std::int32_t& TForm1::Lifted(std::int32_t n) {
  return n == 1 ? Lifted1 : n == 2 ? Lifted2 : Lifted3;
}

PegStack& TForm1::Peg(std::int32_t n) {
  return n == 1 ? Peg1 : n == 2 ? Peg2 : Peg3;
}

void TForm1::ShowMoveCount() {
  // Label2's caption is also the counter value read back for screen readers.
  Label2->SetCaption(board::Decimal(MoveCount));
}
