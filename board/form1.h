#pragma once

#include <array>
#include <cstdint>

#include "board/board_constants.h"
#include "board/narration.h"
#include "board/peg_stack.h"
#include "forms/bevel.h"
#include "forms/button.h"
#include "forms/form.h"
#include "forms/label.h"
#include "forms/memo.h"
#include "forms/menu.h"
#include "forms/shape.h"

class BoardInspector;

// The main window: three pegs, the discs, the move counter, the commands and the rules.
class TForm1 : public forms::Form {
 public:
  TForm1();

  forms::Shape* Shape1;
  forms::Shape* Shape2;
  forms::Shape* Shape3;
  forms::Shape* Shape4;
  forms::Label* Label1;
  forms::Label* Label2;
  forms::Label* Label3;
  forms::Button* Button1;
  forms::Memo* Memo1;
  forms::Button* Button2;
  forms::Button* Button3;
  forms::MainMenu* MainMenu1;
  forms::MenuItem* About1;
  forms::Bevel* Bevel1;
  forms::Button* Button4;
  forms::Button* Button5;

  void FormCreate(forms::Component& Sender);
  void Button1Click(forms::Component& Sender);
  void Button2Click(forms::Component& Sender);
  void Button3Click(forms::Component& Sender);
  void Button4Click(forms::Component& Sender);
  void Button5Click(forms::Component& Sender);
  void Shape4MouseDown(forms::Control& Sender, forms::MouseButton Button, forms::ShiftState Shift,
                       int X, int Y);
  void Shape4MouseMove(forms::Control& Sender, forms::ShiftState Shift, int X, int Y);
  void Shape4MouseUp(forms::Control& Sender, forms::MouseButton Button, forms::ShiftState Shift,
                     int X, int Y);
  void Memo1MouseDown(forms::Control& Sender, forms::MouseButton Button, forms::ShiftState Shift,
                      int X, int Y);
  void About1Click(forms::Component& Sender);
  // Keys that act wherever the focus is: the peg keys, Escape and F1.
  void FormKeyDown(forms::Component& Sender, forms::KeyCode& Key, forms::ShiftState Shift);

 private:
  friend class BoardInspector;

  bool Dragging = false;
  std::int32_t GrabX = 0;
  std::int32_t GrabY = 0;
  std::int32_t HomeLeft = 0;
  std::int32_t HomeTop = 0;
  std::int32_t StackTop1 = 0;
  std::int32_t StackTop2 = 0;
  std::int32_t StackTop3 = 0;
  std::int32_t Lifted1 = 0;
  std::int32_t Lifted2 = 0;
  std::int32_t Lifted3 = 0;
  PegStack Peg1;
  PegStack Peg2;
  PegStack Peg3;
  std::int32_t MoveCount = 0;
  std::int32_t StepIndex = 0;
  std::array<forms::Shape*, board::DiscSlots> Discs{};
  std::int32_t DiscCount = 0;
  std::int32_t SolutionLength = 0;
  std::array<SolutionMove, board::MaxSolutionMoves> Solution{};

  // The three pegs' fields, by peg number 1 ... 3.
  forms::Shape& PegShape(std::int32_t n) const;
  std::int32_t& StackTop(std::int32_t n);
  std::int32_t& Lifted(std::int32_t n);
  PegStack& Peg(std::int32_t n);

  std::int32_t CentredLeft(const forms::Control& peg, const forms::Control& disc) const;
  std::int32_t PegOfDisc(const forms::Control& disc) const;
  void LiftDisc(const forms::Control& disc);
  void PlaceOnPeg(std::int32_t n, forms::Control& disc);
  void CommitLift();

  void LayOutBoard();
  void BuildDiscs();
  void DestroyDiscs();
  void ShowMoveCount();

  // Takes the top disc of peg n with the keys, or puts the disc they hold over peg n.
  void PegKey(std::int32_t n);
  // The help dialog, when no disc is held.
  void ShowHelp();

  // What screen readers are told (board_narration.cpp). Report speaks one sentence for what
  // happened, unless hushed, and renames the pegs and the counter.
  void SetUpAccessibleBoard();
  void Report(board::Report report);
  void ReportWin();
  // What is said of a drop that was not placed: over no peg, back on its own, or refused.
  board::Report RefusalOf(const forms::Control& disc, std::int32_t over);
  board::BoardState SpokenState() const;
  std::int32_t DiscNumber(const forms::Control& disc) const;
  std::int32_t DiscNumberOfWidth(std::int32_t width) const;
  // Keeps the replays quiet move by move; their commands say once what they did.
  class Hush {
   public:
    explicit Hush(TForm1& form) : form_(form) { form_.HushDepth += 1; }
    ~Hush() { form_.HushDepth -= 1; }
    Hush(const Hush&) = delete;
    Hush& operator=(const Hush&) = delete;

   private:
    TForm1& form_;
  };
  std::int32_t HushDepth = 0;

  void RecordMoves(std::int32_t n, std::int32_t from, std::int32_t to);
  void ApplyRecordedMove(std::int32_t k);
  // The solution command; the step command runs it silently, without showing the replay.
  void PlaySolution(bool showReplay);
};
