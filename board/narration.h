#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// What the board tells a screen reader: the names of its pegs and one sentence per thing that
// happens, made from the board's state. The rules code only says what happened.
namespace board {

// What stands on one peg: discs numbered by size (1 the smallest), bottom first, and the one
// lifted from it, if any (0 for none).
struct PegContents {
  std::vector<std::int32_t> discs;
  std::int32_t lifted = 0;
};

struct BoardState {
  std::array<PegContents, 3> pegs;
  std::int32_t discCount = 0;
  // The counter as it shows: the text beside it and its value ("3", "15*").
  std::string counterText;
  std::string counterValue;
};

enum class Happening {
  Taken,        // a disc lifted: disc, from
  Buried,       // a disc under others pressed: disc, from
  Placed,       // disc, to, moves
  Refused,      // over peg `to`, whose top disc `other` is smaller: disc, to, other, from, moves
  Dropped,      // let go over no peg: disc, from, moves
  PutBack,      // let go over its own peg (or Escape): disc, from, moves
  Locked,       // a disc pressed while a replay holds the board
  BoardSet,     // reset, harder or easier: discCount
  MostDiscs,    // harder at the limit: discCount
  FewestDiscs,  // easier at the limit: discCount
  SolutionStarted,  // moves recorded
  SolutionEnded,    // moves played
  Stepped,          // step `moves` of `total`: disc, from, to
  StepsOver,        // total
  Won,              // the win message as it shows: text
  ReadBoard,        // the whole board, on demand
};

struct Report {
  explicit Report(Happening happening = Happening::ReadBoard, std::int32_t discNumber = 0,
                  std::int32_t fromPeg = 0, std::int32_t toPeg = 0)
      : what(happening), disc(discNumber), from(fromPeg), to(toPeg) {}

  Happening what = Happening::ReadBoard;
  std::int32_t disc = 0;
  std::int32_t from = 0;
  std::int32_t to = 0;
  std::int32_t other = 0;
  std::int32_t moves = 0;
  std::int32_t total = 0;
  std::string text;
};

// "colonne 1 : disques 4, 3, 2, 1"; peg n is 1 … 3.
std::string PegName(std::int32_t n, const PegContents& peg);
// "Nombre de coup(s): 3".
std::string CounterName(const BoardState& state);
std::string Sentence(const Report& report, const BoardState& state);

}  // namespace board
