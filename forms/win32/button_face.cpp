#include "forms/win32/button_face.h"

#include <string>

#include "forms/graphics.h"

namespace forms::win32 {

namespace {

struct ButtonColours {
  COLORREF face, highlight, light, shadow, darkShadow, frame, text;
};

COLORREF Ref(Color c) {
  return RGB(c.r, c.g, c.b);
}

bool HasPalette(HDC dc) {
  return GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES) <= 8;
}

ButtonColours ColoursFor(HDC dc) {
  if (HasPalette(dc)) {
    // The form's grey with white, grey and black edges: every one a colour the palette holds.
    const COLORREF grey = RGB(128, 128, 128);
    return {Ref(colors::ButtonFace), Ref(colors::White), Ref(colors::ButtonFace), grey,
            Ref(colors::Black),      Ref(colors::Black), Ref(colors::Black)};
  }
  return {GetSysColor(COLOR_BTNFACE),    GetSysColor(COLOR_BTNHIGHLIGHT),
          GetSysColor(COLOR_3DLIGHT),    GetSysColor(COLOR_BTNSHADOW),
          GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_WINDOWFRAME),
          GetSysColor(COLOR_BTNTEXT)};
}

void Fill(HDC dc, const RECT& r, COLORREF colour) {
  // ExtTextOut's opaque rectangle is one solid colour, never a dithered brush.
  SetBkColor(dc, colour);
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
}

// A one-pixel rectangle's outline, `topLeft` along its top and left, `bottomRight` along the
// others.
void Outline(HDC dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight) {
  Fill(dc, {r.left, r.top, r.right - 1, r.top + 1}, topLeft);
  Fill(dc, {r.left, r.top, r.left + 1, r.bottom - 1}, topLeft);
  Fill(dc, {r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
  Fill(dc, {r.right - 1, r.top, r.right, r.bottom}, bottomRight);
}

RECT Inset(const RECT& r, int by) {
  return {r.left + by, r.top + by, r.right - by, r.bottom - by};
}

}  // namespace

void PaintButton(const DRAWITEMSTRUCT& item, bool isDefault) {
  HDC dc = item.hDC;
  const ButtonColours colours = ColoursFor(dc);
  const bool pressed = (item.itemState & ODS_SELECTED) != 0;
  const bool enabled = (item.itemState & ODS_DISABLED) == 0;
  RECT r = item.rcItem;
  const bool focused = (item.itemState & ODS_FOCUS) != 0;
  if (pressed) {
    // Pushed in: the raised edges turned over, the caption a pixel down and right.
    Outline(dc, r, colours.darkShadow, colours.highlight);
    Outline(dc, Inset(r, 1), colours.shadow, colours.light);
  } else {
    // The button that Enter would press wears a dark frame, as a focused push button does.
    if (isDefault || focused) {
      Outline(dc, r, colours.frame, colours.frame);
      r = Inset(r, 1);
    }
    Outline(dc, r, colours.highlight, colours.darkShadow);
    Outline(dc, Inset(r, 1), colours.light, colours.shadow);
  }
  const RECT face = Inset(r, 2);
  Fill(dc, face, colours.face);

  const int length = GetWindowTextLengthW(item.hwndItem);
  std::wstring caption(static_cast<std::size_t>(length) + 1, L'\0');
  GetWindowTextW(item.hwndItem, caption.data(), length + 1);
  caption.resize(static_cast<std::size_t>(length));
  RECT label = face;
  if (pressed) OffsetRect(&label, 1, 1);
  auto font = reinterpret_cast<HFONT>(SendMessageW(item.hwndItem, WM_GETFONT, 0, 0));
  HGDIOBJ oldFont = font != nullptr ? SelectObject(dc, font) : nullptr;
  SetBkMode(dc, TRANSPARENT);
  constexpr UINT Centred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  if (enabled) {
    SetTextColor(dc, colours.text);
  } else {
    // Greyed the system's way: a shadow-coloured caption over a highlight one a pixel down and
    // right, so it reads as engraved in the face.
    RECT engraved = label;
    OffsetRect(&engraved, 1, 1);
    SetTextColor(dc, colours.highlight);
    DrawTextW(dc, caption.c_str(), length, &engraved, Centred);
    SetTextColor(dc, colours.shadow);
  }
  DrawTextW(dc, caption.c_str(), length, &label, Centred);
  if (oldFont != nullptr) SelectObject(dc, oldFont);

  if (focused) {
    const RECT focus = Inset(r, 2);
    DrawFocusRect(dc, &focus);
  }
}

}  // namespace forms::win32
