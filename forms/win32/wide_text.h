#pragma once

#include <string>
#include <string_view>

namespace forms::win32 {

// The game's texts are UTF-8; the wide Windows API wants UTF-16.
std::wstring Widen(std::string_view utf8);

}  // namespace forms::win32
