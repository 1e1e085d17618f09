/*
 * Turns what happened and the board's state into the words a screen reader hears: each template
 * from the speech texts gets its %1 … %9 filled with decimal numbers or prepared text. PegName and
 * CounterName give the names that Report puts on the pegs and the counter. Sentence picks one
 * template per Happening, and the whole-board reading serves for ReadBoard.
 */
#include "board/narration.h"

#include <initializer_list>
#include <string_view>

#include "board/decimal.h"
#include "resources/speech_texts.h"

namespace board {

namespace {

// Puts the values in for %1 … %9.
std::string Fill(std::string_view text, std::initializer_list<std::string> values) {
  std::string result;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    // A placeholder beyond the values given says nothing; a % before anything but 1 … 9, or at the
    // very end, stays as written. With "peg %1" and {"2"}, the result is "peg 2".
    if (text[i] == '%' && next >= '1' && next <= '9') {
      const auto index = static_cast<std::size_t>(next - '1');
      if (index < values.size()) result += *(values.begin() + index);
      ++i;
      continue;
    }
    result += text[i];
  }
  return result;
}

std::string Number(std::int32_t n) {
  return Decimal(n);
}

}  // namespace

std::string PegName(std::int32_t n, const PegContents& peg) {
  std::string name;
  if (peg.discs.empty()) {
    name = Fill(speech::PegEmpty, {Number(n)});
  } else if (peg.discs.size() == 1) {
    name = Fill(speech::PegOneDisc, {Number(n), Number(peg.discs.front())});
  } else {
    std::string list;
    for (const std::int32_t disc : peg.discs) {
      // Separators go only between numbers: discs 4, 3 give "4", the separator, then "3".
      if (!list.empty()) list += speech::ListSeparator;
      list += Number(disc);
    }
    name = Fill(speech::PegDiscs, {Number(n), list});
  }
  // The holding template wraps the whole name as its %1, with the lifted disc as %2.
  if (peg.lifted != 0) name = Fill(speech::PegHolding, {name, Number(peg.lifted)});
  return name;
}

std::string CounterName(const BoardState& state) {
  return Fill(speech::Counter, {state.counterText, state.counterValue});
}

std::string Sentence(const Report& r, const BoardState& state) {
  switch (r.what) {
    case Happening::Taken:
      return Fill(speech::Taken, {Number(r.disc), Number(r.from)});
    case Happening::Buried:
      return Fill(speech::Buried, {Number(r.disc), Number(r.from)});
    case Happening::Placed:
      return Fill(speech::Placed, {Number(r.disc), Number(r.to), Number(r.moves)});
    case Happening::Refused:
      return Fill(speech::Refused,
                  {Number(r.disc), Number(r.to), Number(r.other), Number(r.from), Number(r.moves)});
    case Happening::Dropped:
      return Fill(speech::Dropped, {Number(r.disc), Number(r.from), Number(r.moves)});
    case Happening::PutBack:
      return Fill(speech::PutBack, {Number(r.disc), Number(r.from), Number(r.moves)});
    case Happening::Locked:
      return std::string(speech::Locked);
    case Happening::BoardSet:
      return Fill(speech::BoardSet, {Number(state.discCount)});
    case Happening::MostDiscs:
      return Fill(speech::MostDiscs, {Number(state.discCount)});
    case Happening::FewestDiscs:
      return Fill(speech::FewestDiscs, {Number(state.discCount)});
    case Happening::SolutionStarted:
      return Fill(speech::SolutionStarted, {Number(r.total)});
    case Happening::SolutionEnded:
      return Fill(speech::SolutionEnded, {Number(r.total)});
    case Happening::Stepped:
      return Fill(speech::Stepped,
                  {Number(r.moves), Number(r.total), Number(r.disc), Number(r.from), Number(r.to)});
    case Happening::StepsOver:
      return Fill(speech::StepsOver, {Number(r.total)});
    case Happening::Won:
      // The win text is spoken as shown, with no template.
      return r.text;
    case Happening::ReadBoard:
      // ReadBoard alone leaves the switch, for the reading below.
      break;
  }
  std::string reading;
  // Every peg, the third included, is followed by the reading separator before the counter comes.
  for (std::int32_t n = 1; n <= 3; ++n) {
    reading += PegName(n, state.pegs[static_cast<std::size_t>(n - 1)]);
    reading += speech::ReadingSeparator;
  }
  reading += CounterName(state);
  reading += speech::ReadingEnd;
  return reading;
}

}  // namespace board
