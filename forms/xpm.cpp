#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <string_view>

#include "forms/exception.h"
#include "forms/graphics.h"

namespace forms {

namespace {

bool ParseHexColor(std::string_view text, Color& out) {
  if (text.size() != 7 || text[0] != '#') return false;
  unsigned value = 0;
  for (std::size_t i = 1; i < text.size(); ++i) {
    const char c = text[i];
    unsigned digit = 0;
    if (c >= '0' && c <= '9') {
      digit = static_cast<unsigned>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<unsigned>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<unsigned>(c - 'A' + 10);
    } else {
      return false;
    }
    value = value * 16 + digit;
  }
  out = {static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
         static_cast<std::uint8_t>(value)};
  return true;
}

// Whitespace-separated words and numbers of one XPM line. A string stream would do, but it
// drags the whole locale library into the Windows .exe (two thirds of its bytes) for the few
// numbers of the icon's header.
class Words {
 public:
  explicit Words(std::string_view text) : text_(text) {}

  bool Next(std::string_view& word) {
    SkipSpace();
    const std::size_t start = at_;
    while (at_ < text_.size() && !IsSpace(text_[at_])) ++at_;
    word = text_.substr(start, at_ - start);
    return !word.empty();
  }

  // A decimal number with an optional sign that fits an int; it may run straight into the
  // next word, as with a stream.
  bool NextInt(int& out) {
    SkipSpace();
    bool negative = false;
    if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) {
      negative = text_[at_] == '-';
      ++at_;
    }
    const std::size_t digits = at_;
    long long value = 0;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
      value = value * 10 + (text_[at_] - '0');
      if (value > std::numeric_limits<int>::max() + 1LL) return false;
      ++at_;
    }
    if (at_ == digits) return false;
    if (negative) value = -value;
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min()) {
      return false;
    }
    out = static_cast<int>(value);
    return true;
  }

 private:
  static bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
  void SkipSpace() {
    while (at_ < text_.size() && IsSpace(text_[at_])) ++at_;
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace

Picture PictureFromXpm(const char* const* lines, int lineCount) {
  if (lineCount < 1) throw Exception("XPM: no header");
  int width = 0, height = 0, colorCount = 0, charsPerPixel = 0;
  {
    Words header(lines[0]);
    const bool read = header.NextInt(width) && header.NextInt(height) &&
                      header.NextInt(colorCount) && header.NextInt(charsPerPixel);
    if (!read || width <= 0 || height <= 0 || colorCount <= 0 || charsPerPixel <= 0 ||
        lineCount < 1 + colorCount + height) {
      throw Exception("XPM: bad header");
    }
  }
  struct Entry {
    Color color;
    bool none;
  };
  // Looked up by a view of each pixel's characters, so reading a pixel allocates nothing.
  std::map<std::string, Entry, std::less<>> palette;
  const auto cpp = static_cast<std::size_t>(charsPerPixel);
  for (int i = 0; i < colorCount; ++i) {
    const std::string line = lines[1 + i];
    if (line.size() < cpp) throw Exception("XPM: bad colour line");
    Words rest(std::string_view(line).substr(cpp));
    std::string_view key, value;
    Entry entry{colors::Black, false};
    bool found = false;
    while (rest.Next(key) && rest.Next(value)) {
      if (key != "c") continue;
      found = true;
      if (value == "None" || value == "none") {
        entry.none = true;
      } else if (!ParseHexColor(value, entry.color)) {
        throw Exception("XPM: colour must be #rrggbb or None");
      }
    }
    if (!found) throw Exception("XPM: colour line without a colour");
    palette[line.substr(0, cpp)] = entry;
  }
  Picture picture;
  picture.width = width;
  picture.height = height;
  picture.pixels.reserve(static_cast<std::size_t>(width * height));
  picture.transparent.reserve(static_cast<std::size_t>(width * height));
  // A row is mostly runs of one colour: the last pixel's entry is tried before the palette,
  // which the browser game, decoding its icon as it starts, would otherwise search a thousand
  // times.
  std::string_view lastKey;
  const Entry* last = nullptr;
  for (int y = 0; y < height; ++y) {
    const char* row = lines[1 + colorCount + y];
    if (std::strlen(row) < cpp * static_cast<std::size_t>(width)) throw Exception("XPM: short row");
    for (int x = 0; x < width; ++x) {
      const std::string_view key(row + static_cast<std::size_t>(x) * cpp, cpp);
      if (last == nullptr || key != lastKey) {
        const auto it = palette.find(key);
        if (it == palette.end()) throw Exception("XPM: unknown pixel");
        lastKey = key;
        last = &it->second;
      }
      picture.pixels.push_back(last->color);
      picture.transparent.push_back(last->none);
    }
  }
  return picture;
}

}  // namespace forms
