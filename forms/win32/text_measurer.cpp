#include "forms/win32/text_measurer.h"

#include <memory>
#include <string>

#include "forms/text.h"
#include "forms/win32/gdi_fonts.h"
#include "forms/win32/wide_text.h"
#include "forms/win32/windows_api.h"

namespace forms::win32 {

namespace {

class GdiTextMeasurer : public TextMeasurer {
 public:
  // A memory DC has the screen's metrics without being tied to any window.
  GdiTextMeasurer() : dc_(CreateCompatibleDC(nullptr)) {}
  ~GdiTextMeasurer() override { DeleteDC(dc_); }
  GdiTextMeasurer(const GdiTextMeasurer&) = delete;
  GdiTextMeasurer& operator=(const GdiTextMeasurer&) = delete;

  TextSize Measure(std::string_view utf8, const Font& font) const override {
    HGDIOBJ old = SelectObject(dc_, FontHandle(font));
    const std::wstring wide = Widen(utf8);
    SIZE size{};
    if (wide.empty()) {
      // An empty line is still one line high.
      TEXTMETRICW metrics{};
      GetTextMetricsW(dc_, &metrics);
      size.cy = metrics.tmHeight;
    } else {
      GetTextExtentPoint32W(dc_, wide.c_str(), static_cast<int>(wide.size()), &size);
    }
    SelectObject(dc_, old);
    return {size.cx, size.cy};
  }

 private:
  HDC dc_;
};

}  // namespace

void InstallGdiTextMeasurer() {
  InstallTextMeasurer(std::make_unique<GdiTextMeasurer>());
}

}  // namespace forms::win32
