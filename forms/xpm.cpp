#include <charconv>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "forms/exception.h"
#include "forms/graphics.h"

namespace forms {

namespace {

// The words of a line, as the blanks between them split it. A string stream would do, but would
// bring the whole of the C++ locale into the browser's download for these few words.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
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
  const char* end = word.data() + word.size();
  const auto [stop, error] = std::from_chars(word.data(), end, out);
  return error == std::errc{} && stop == end;
}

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

}  // namespace

Picture PictureFromXpm(const char* const* lines, int lineCount) {
  if (lineCount < 1) throw Exception("XPM: no header");
  int width = 0, height = 0, colorCount = 0, charsPerPixel = 0;
  {
    const std::vector<std::string_view> header = Words(lines[0]);
    if (header.size() < 4 || !ParseInt(header[0], width) || !ParseInt(header[1], height) ||
        !ParseInt(header[2], colorCount) || !ParseInt(header[3], charsPerPixel) || width <= 0 ||
        height <= 0 || colorCount <= 0 || charsPerPixel <= 0 ||
        lineCount < 1 + colorCount + height) {
      throw Exception("XPM: bad header");
    }
  }
  struct Entry {
    Color color;
    bool none;
  };
  // Looked up by a view of the row: no string is made per pixel.
  std::map<std::string, Entry, std::less<>> palette;
  const auto cpp = static_cast<std::size_t>(charsPerPixel);
  for (int i = 0; i < colorCount; ++i) {
    const std::string line = lines[1 + i];
    if (line.size() < cpp) throw Exception("XPM: bad colour line");
    const std::vector<std::string_view> rest = Words(std::string_view(line).substr(cpp));
    Entry entry{colors::Black, false};
    bool found = false;
    // Key and value pairs; a key left without its value ends the line.
    for (std::size_t k = 0; k + 1 < rest.size(); k += 2) {
      if (rest[k] != "c") continue;
      found = true;
      if (rest[k + 1] == "None" || rest[k + 1] == "none") {
        entry.none = true;
      } else if (!ParseHexColor(rest[k + 1], entry.color)) {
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
      const auto it = palette.find(std::string_view(row + static_cast<std::size_t>(x) * cpp, cpp));
      if (it == palette.end()) throw Exception("XPM: unknown pixel");
      picture.pixels.push_back(it->second.color);
      picture.transparent.push_back(it->second.none);
    }
  }
  return picture;
}

}  // namespace forms
