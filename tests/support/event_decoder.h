#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <span>
#include <string>

#include "board/form1.h"
#include "forms/control.h"
#include "forms/geometry.h"
#include "forms/keyboard.h"

// Turns a string of bytes into raw events for the main window, the way a window system and a
// player would send them: pointer presses, moves and releases of any button, command clicks,
// presses in the rules box, the About menu, a lost pointer capture and keys (the peg keys,
// Escape, F1 and keys the game leaves alone). The same bytes always
// give the same events on the same board, so a failing run can be replayed and shrunk.

enum class GameEventKind {
  Press,        // raw press on the canvas, client coordinates
  Move,         // raw move on the canvas, client coordinates
  Release,      // raw release on the canvas, client coordinates
  Click,        // ButtonN->Click(), N = command (1 reset ... 5 step)
  MemoPress,    // press in the rules box, coordinates relative to the box
  About,        // the About menu item
  LoseCapture,  // the window loses the pointer: the router's CancelCapture
  HideAndShow,  // the window is hidden (which also ends a capture) and shown again
  Key,          // a key tapped in the main window: Form::KeyDown(key, shift), Form::KeyUp(key)
};

struct GameEvent {
  GameEventKind kind = GameEventKind::Move;
  forms::MouseButton button = forms::MouseButton::Left;
  forms::ShiftState shift = 0;
  int x = 0;
  int y = 0;
  int command = 0;
  forms::KeyCode key = 0;
};

// The event as a line of C++ that replays it on a `TForm1& form` with `auto& pointer =
// form.Pointer();`, so a trace can be pasted into a test.
std::string Describe(const GameEvent& event);

// Feeds one event to the main window.
void ApplyEvent(TForm1& form, const GameEvent& event);

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Once the bytes run out every further byte is 0, so decoding never fails.
  virtual std::uint8_t Next() = 0;
  virtual bool Exhausted() const = 0;
};

// The fuzzer's input.
class SpanBytes : public ByteSource {
 public:
  explicit SpanBytes(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::uint8_t Next() override { return pos_ < bytes_.size() ? bytes_[pos_++] : 0; }
  bool Exhausted() const override { return pos_ >= bytes_.size(); }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

// An endless seeded stream for the property test.
class RandomBytes : public ByteSource {
 public:
  explicit RandomBytes(std::uint64_t seed) : engine_(seed) {}
  std::uint8_t Next() override;
  bool Exhausted() const override { return false; }

 private:
  std::mt19937_64 engine_;
  std::uint64_t word_ = 0;
  int left_ = 0;
};

class EventDecoder {
 public:
  EventDecoder(TForm1& form, ByteSource& bytes);

  // The next event, aimed at the board as it stands now: presses mostly land on discs, drags
  // mostly head for the drop zones and their exact bounds. Call it after the previous event
  // has been applied.
  GameEvent Next();

 private:
  // The byte stream as small random choices.
  int Pick(int n);
  int Between(int lo, int hi);
  bool OneIn(int n) { return Pick(n) == 0; }

  GameEvent Press();
  GameEvent Move();
  GameEvent Release();
  GameEvent Click();
  GameEvent MemoPress();
  GameEvent Key();
  forms::MouseButton AnyButton();
  forms::ShiftState Shift();
  void AnywhereIn(GameEvent& e);
  // A point in, on the edge of, or just outside a disc.
  void OnDisc(GameEvent& e, const forms::Control& disc, bool justOutside);
  const forms::Control* TopDisc(int peg) const;
  const forms::Control* AnyTopDisc();
  const forms::Control* AnyDisc();
  // Where to put the held disc's centre and top, from the pegs' zones and stack lines.
  int AimedCentre();
  int AimedTop();
  // Learns where the last press grabbed the disc it captured.
  void ObserveCapture();

  TForm1& form_;
  ByteSource& bytes_;
  forms::Rect area_;
  // What the decoder believes the pointer looks like: the buttons held down and where the
  // last event left it.
  bool held_[3] = {false, false, false};
  int pointerX_ = 0;
  int pointerY_ = 0;
  // The press that took the current capture, and the grab offset within its disc.
  const forms::Control* captured_ = nullptr;
  forms::MouseButton captureButton_ = forms::MouseButton::Left;
  bool pressPending_ = false;
  forms::MouseButton pressButton_ = forms::MouseButton::Left;
  int pressX_ = 0;
  int pressY_ = 0;
  int grabX_ = 0;
  int grabY_ = 0;
  int plannedCentre_ = 0;
  int plannedTop_ = 0;
  int movesSinceCapture_ = 0;
};
