#pragma once

#include <array>
#include <string>
#include <vector>

#include "board/form1.h"
#include "tests/support/event_decoder.h"
#include "tests/support/headless.h"

// What a run of events has reached. A random run that never wins, never drops a disc exactly on
// a zone's bound or never plays the solution proves little, so the tests look at these.
struct Reached {
  std::array<long, 3> accepted{};  // drops placed on peg 1, 2, 3
  long refused = 0;                // drops sent home
  long refusedOnNarrower = 0;      // in another peg's zone, but its top disc is narrower
  long acceptedOnZoneBound = 0;    // centre on the first or last pixel of a zone
  long refusedJustOutside = 0;     // centre one pixel outside a zone
  long stuckMoves = 0;             // moves a held disc did not follow
  long buriedPresses = 0;          // presses on a covered disc
  long frozenPresses = 0;          // presses on a disc while a replay holds the board
  long releasesByCommand = 0;      // drops ended by a command or a lost capture, not a release
  long wins = 0;
  long fullSolutions = 0;
  long steps = 0;
  long stepsPastTheEnd = 0;
  long spotToggles = 0;
  long harderAtEight = 0;
  long easierAtTwo = 0;
  long aboutShown = 0;
  long keyTakes = 0;               // discs taken up by a peg key
  long keyDropsPlaced = 0;         // put on another peg by a second peg key
  long keyDropsRefused = 0;        // sent home by a second peg key (own peg or narrower disc)
  long keyEscapes = 0;             // put back by Escape
  long keysOnEmptyPegs = 0;        // a first peg key on an empty peg
  long keysWhileFrozen = 0;        // peg keys while a replay holds the board
  long keysDuringDrags = 0;        // peg keys or Escape while the mouse holds a disc
  long pressesDuringKeyHolds = 0;  // mouse presses while the keys hold a disc
  long helpShown = 0;
};

// Follows the events fed to the main window with a model of the game of its own, built from
// what the player sees (peg lefts 40, 200, 360, their bottom line at 201, discs 17 high and
// 100 - 10 i wide, drop zones 1 ... 79, 161 ... 239, 321 ... 399), and says where the window
// disagrees with it.
class GameReferee {
 public:
  GameReferee();

  // Takes in an event that the window has just been given.
  void Follow(const GameEvent& event);
  // Empty while the window agrees with the model; otherwise what differs first.
  std::string Disagreement(TForm1& form) const;
  // No button holds the pointer.
  bool AtRest() const { return !held_; }
  const Reached& Tally() const { return reached_; }

 private:
  struct Place {
    int left, top;
  };

  using Places = std::array<Place, 8>;

  // Every disc's top-left corner: its slot on its peg, or where the drag has taken it.
  Places WhereDiscsAre() const;
  int PegOf(int disc) const;
  int StackLine(int peg) const;
  int DiscAt(int x, int y) const;
  bool Frozen() const { return stepMode_ || solutionShown_; }

  void Press(const GameEvent& e);
  void Move(const GameEvent& e);
  void Release(forms::MouseButton button, bool byCommand);
  void Key(const GameEvent& e);
  // The keys' pointer moved by (dx, dy): the held disc follows unless it is held back.
  void KeyMoveBy(int dx, int dy);
  void Drop();
  void Click(int command);
  void LayOut();
  void Reset();
  void PlayRecordedMove(int k);

  int discCount_ = 4;
  std::array<std::vector<int>, 3> pegs_;  // disc indices, bottom up
  int moveCount_ = 0;
  std::string label1_;
  std::string label2_ = "0";
  bool stepMode_ = false;
  bool solutionShown_ = false;
  int stepIndex_ = 0;
  int solutionLength_ = 0;
  bool solutionButtons_ = false;

  // The pointer capture and, when the press was not ignored, the drag it started.
  bool held_ = false;
  forms::MouseButton heldButton_ = forms::MouseButton::Left;
  // Where the pointer was last seen, in client pixels.
  int pointerX_ = 0;
  int pointerY_ = 0;
  int heldDisc_ = -1;
  // The capture is the keys', and where their pointer is.
  bool keyHeld_ = false;
  int keyX_ = 0;
  int keyY_ = 0;
  bool dragging_ = false;
  int sourcePeg_ = 0;
  Place dragPlace_{0, 0};
  int grabX_ = 0;
  int grabY_ = 0;

  Reached reached_;
};

// A new game on the headless platform under a referee: every event goes to both. While the
// About box or the help is modal it checks that the board was left at rest and presses OK.
class RefereedGame {
 public:
  RefereedGame();

  // Applies the event; empty while the window and the referee agree.
  std::string Play(const GameEvent& event);
  TForm1& Form() { return *game_.form; }
  const GameReferee& Referee() const { return referee_; }

 private:
  HeadlessGame game_;
  GameReferee referee_;
  std::string modalProblem_;
  long helpShown_ = 0;
  // What a screen reader has heard so far: the last move it was told was counted, and how many
  // sentences it has been given.
  int spokenMoves_ = 0;
  std::size_t sentencesHeard_ = 0;
  std::string SpeechDisagreement();
};

// Replays events on a new refereed game: the index of the first event after which the window
// disagrees with the referee, and what differs; -1 and "" when all of them pass.
struct Verdict {
  long index = -1;
  std::string problem;
};
Verdict Replay(const std::vector<GameEvent>& events);

// The shortest sequence that keeps failing that this can find by dropping events, from a
// failing one.
std::vector<GameEvent> Shrink(std::vector<GameEvent> events);
