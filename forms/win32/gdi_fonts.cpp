#include "forms/win32/gdi_fonts.h"

#include <map>
#include <string>
#include <tuple>

#include "forms/display_scale.h"
#include "forms/win32/wide_text.h"

namespace forms::win32 {

HFONT FontHandle(const Font& font, double scale) {
  using Key = std::tuple<std::string, int, bool, double>;
  static std::map<Key, HFONT> fonts;
  const Key key{font.name, font.height, font.bold, scale};
  if (auto found = fonts.find(key); found != fonts.end()) return found->second;
  // GDI reads the height the way layouts give it: negative is the character height, positive
  // the cell height. Either way it is in logical pixels, so it grows with the display.
  const int height = ScaledLength(font.height, scale);
  const std::wstring face = Widen(font.name);
  HFONT handle = CreateFontW(height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                             DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face.c_str());
  fonts.emplace(key, handle);
  return handle;
}

}  // namespace forms::win32
