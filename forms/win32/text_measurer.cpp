#include "forms/win32/text_measurer.h"

#include <cmath>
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
  explicit GdiTextMeasurer(double scale) : dc_(CreateCompatibleDC(nullptr)), scale_(scale) {}
  ~GdiTextMeasurer() override { DeleteDC(dc_); }
  GdiTextMeasurer(const GdiTextMeasurer&) = delete;
  GdiTextMeasurer& operator=(const GdiTextMeasurer&) = delete;

  TextSize Measure(std::string_view utf8, const Font& font) const override {
    HGDIOBJ old = SelectObject(dc_, FontHandle(font, scale_));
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
    return {Logical(size.cx), Logical(size.cy)};
  }

 private:
  // Rounded up, so that a box sized to the text holds the text drawn at the scale.
  int Logical(LONG pixels) const { return static_cast<int>(std::ceil(pixels / scale_)); }

  HDC dc_;
  double scale_;
};

}  // namespace

void InstallGdiTextMeasurer(double scale) {
  InstallTextMeasurer(std::make_unique<GdiTextMeasurer>(scale));
}

}  // namespace forms::win32
