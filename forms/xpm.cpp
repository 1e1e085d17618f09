#include <charconv>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "forms/exception.h"
#include "forms/graphics.h"

namespace forms {

namespace {

bool ParseHexColor(const std::string& text, Color& out) {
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

// The words of a line, split at blanks. Read by hand: a string stream would set up the C++
// locale machinery at start-up, for the one icon the game reads.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  const auto blank = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
  };
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && blank(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !blank(line[i])) ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

bool ParseInt(std::string_view word, int& out) {
  if (!word.empty() && word.front() == '+') word.remove_prefix(1);
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), out);
  return error == std::errc() && end == word.data() + word.size();
}

}  // namespace

Picture PictureFromXpm(const char* const* lines, int lineCount) {
  if (lineCount < 1) throw Exception("XPM: no header");
  int width = 0, height = 0, colorCount = 0, charsPerPixel = 0;
  {
    const std::vector<std::string_view> header = Words(lines[0]);
    const bool read = header.size() >= 4 && ParseInt(header[0], width) &&
                      ParseInt(header[1], height) && ParseInt(header[2], colorCount) &&
                      ParseInt(header[3], charsPerPixel);
    if (!read || width <= 0 || height <= 0 || colorCount <= 0 || charsPerPixel <= 0 ||
        lineCount < 1 + colorCount + height) {
      throw Exception("XPM: bad header");
    }
  }
  struct Entry {
    Color color;
    bool none;
  };
  std::map<std::string, Entry> palette;
  const auto cpp = static_cast<std::size_t>(charsPerPixel);
  for (int i = 0; i < colorCount; ++i) {
    const std::string line = lines[1 + i];
    if (line.size() < cpp) throw Exception("XPM: bad colour line");
    const std::vector<std::string_view> words = Words(std::string_view(line).substr(cpp));
    Entry entry{colors::Black, false};
    bool found = false;
    // Pairs of a key and its value; a key left without one is ignored.
    for (std::size_t w = 0; w + 1 < words.size(); w += 2) {
      const std::string_view key = words[w];
      const std::string value(words[w + 1]);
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
  for (int y = 0; y < height; ++y) {
    const char* row = lines[1 + colorCount + y];
    if (std::strlen(row) < cpp * static_cast<std::size_t>(width)) throw Exception("XPM: short row");
    for (int x = 0; x < width; ++x) {
      const auto it = palette.find(std::string(row + static_cast<std::size_t>(x) * cpp, cpp));
      if (it == palette.end()) throw Exception("XPM: unknown pixel");
      picture.pixels.push_back(it->second.color);
      picture.transparent.push_back(it->second.none);
    }
  }
  return picture;
}

}  // namespace forms
