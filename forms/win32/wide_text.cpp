/*
 * Converts UTF-8 to UTF-16 by asking MultiByteToWideChar for the length first, then filling a
 * string of exactly that size.
 */
#include "forms/win32/wide_text.h"

#include "forms/win32/windows_api.h"

namespace forms::win32 {

std::wstring Widen(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int length = static_cast<int>(utf8.size());
  const int wideLength = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
  // A failed count yields an empty string.
  if (wideLength <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, wide.data(), wideLength);
  return wide;
}

}  // namespace forms::win32
