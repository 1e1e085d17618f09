#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace forms::fltk::a11y {

// A UTF-8 text as screen readers count it, in characters: where each one starts, and its
// pieces (a character, a word with the spaces after it, a line with its line break).
class Characters {
 public:
  explicit Characters(std::string text);
  int Count() const { return static_cast<int>(starts_.size()); }
  // The byte where the character at `offset` starts (the end for an offset past it).
  std::size_t Byte(int offset) const;
  int Clamp(int offset) const;
  std::string Copy(int start, int end) const;
  // The character's code point; 0 outside the text.
  char32_t At(int offset) const;

  enum class Piece { Character, Word, Line };
  struct Range {
    int start, end;
  };
  Range PieceAt(int offset, Piece piece) const;
  // The piece before the one at `offset`, and the one after it; empty at the text's ends.
  Range PieceBefore(int offset, Piece piece) const;
  Range PieceAfter(int offset, Piece piece) const;

 private:
  bool IsSpace(int offset) const;
  char FirstByte(int offset) const { return text_[Byte(offset)]; }
  std::string text_;
  std::vector<std::size_t> starts_;
};

}  // namespace forms::fltk::a11y
