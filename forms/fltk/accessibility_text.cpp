/*
 * Counts a UTF-8 string in characters, as screen readers do. The constructor records where each
 * character starts, and every other method maps character offsets to bytes through that table.
 * Pieces (a character, a word, a line) are found by scanning from an offset, and the pieces before
 * and after are found by stepping past the current piece's ends.
 */
#include "forms/fltk/accessibility_text.h"

#include <algorithm>
#include <utility>

namespace forms::fltk::a11y {

Characters::Characters(std::string text) : text_(std::move(text)) {
  for (std::size_t i = 0; i < text_.size(); ++i) {
    // A byte starts a character unless it is a continuation byte (10xxxxxx); "é!" (C3 A9 21) gives
    // starts_ {0, 2}, so Count() is 2.
    if ((static_cast<unsigned char>(text_[i]) & 0xC0) != 0x80) starts_.push_back(i);
  }
}

std::size_t Characters::Byte(int offset) const {
  // Offsets outside the text map to its first or last byte, so Copy never reads past the string.
  if (offset <= 0) return 0;
  if (offset >= Count()) return text_.size();
  return starts_[static_cast<std::size_t>(offset)];
}

int Characters::Clamp(int offset) const {
  return std::clamp(offset, 0, Count());
}

std::string Characters::Copy(int start, int end) const {
  const std::size_t from = Byte(Clamp(start)), to = Byte(Clamp(end));
  // An end at or before the start gives an empty string.
  return to > from ? text_.substr(from, to - from) : std::string();
}

char32_t Characters::At(int offset) const {
  if (offset < 0 || offset >= Count()) return 0;
  // Decoded by hand: the game's texts are UTF-8 and short.
  const std::size_t b = Byte(offset);
  const auto* s = reinterpret_cast<const unsigned char*>(text_.data() + b);
  const std::size_t left = text_.size() - b;
  // One byte for ASCII, two for a 110xxxxx lead, three for a 1110xxxx lead; a sequence cut short
  // by the end of the text gives 0.
  if (s[0] < 0x80) return s[0];
  if ((s[0] & 0xE0) == 0xC0 && left >= 2) return ((s[0] & 0x1Fu) << 6) | (s[1] & 0x3Fu);
  if ((s[0] & 0xF0) == 0xE0 && left >= 3) {
    return ((s[0] & 0x0Fu) << 12) | ((s[1] & 0x3Fu) << 6) | (s[2] & 0x3Fu);
  }
  if (left >= 4) {
    return ((s[0] & 0x07u) << 18) | ((s[1] & 0x3Fu) << 12) | ((s[2] & 0x3Fu) << 6) | (s[3] & 0x3Fu);
  }
  return 0;
}

bool Characters::IsSpace(int offset) const {
  // Only the first byte is read; a multi-byte character never counts as a space.
  const char ch = FirstByte(offset);
  return ch == ' ' || ch == '\n' || ch == '\t';
}

Characters::Range Characters::PieceAt(int offset, Piece piece) const {
  const int n = Count();
  offset = Clamp(offset);
  int s = offset, e = offset;
  switch (piece) {
    case Piece::Character:
      // At offset Count() the range is empty, {n, n}.
      e = std::min(offset + 1, n);
      break;
    // The end runs over the word, then over the ' ' characters after it, but not over tabs or line
    // breaks.
    case Piece::Word:
      while (s > 0 && IsSpace(s - 1) && s == offset) --s;
      while (s > 0 && !IsSpace(s - 1)) --s;
      while (e < n && !IsSpace(e)) ++e;
      while (e < n && FirstByte(e) == ' ') ++e;
      break;
    case Piece::Line:
      // Lines, and the sentences and paragraphs the rules box holds one to a line.
      while (s > 0 && FirstByte(s - 1) != '\n') --s;
      while (e < n && FirstByte(e) != '\n') ++e;
      // The line keeps its '\n': in "ab\ncd" offset 1 gives {0, 3}.
      if (e < n) ++e;
      break;
  }
  return {s, e};
}

Characters::Range Characters::PieceBefore(int offset, Piece piece) const {
  const Range at = PieceAt(offset, piece);
  // The piece before the text's first piece is empty.
  if (at.start <= 0) return {0, 0};
  return PieceAt(at.start - 1, piece);
}

Characters::Range Characters::PieceAfter(int offset, Piece piece) const {
  const Range at = PieceAt(offset, piece);
  if (at.end >= Count()) return {Count(), Count()};
  // The piece after is looked up at the current piece's end.
  return PieceAt(at.end, piece);
}

}  // namespace forms::fltk::a11y
