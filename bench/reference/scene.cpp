// Before any X header.
#include "bench/board_layout.h"
#include "forms/text.h"
#include "resources/main_window_layout.h"

#include "bench/reference/scene.h"

#include <X11/Xft/Xft.h>

#include <bit>

namespace reference {

namespace {

namespace ui = layout::main_window;

// The game shows the layouts' Windows font in Liberation Sans, which has its metrics.
constexpr const char* Family = "Liberation Sans";

// A zero mask gives 0, because std::countr_zero(0) would give the whole bit width of the type.
int ShiftOf(unsigned long mask) {
  return mask == 0 ? 0 : std::countr_zero(mask);
}

// True when the box overlaps the region at all, partly or wholly.
bool Meets(const Box& b, Region clip) {
  return XRectInRegion(clip, b.x, b.y, static_cast<unsigned>(b.width),
                       static_cast<unsigned>(b.height)) != RectangleOut;
}

}  // namespace

// A GC made on the root window works for any drawable of the same screen and depth, so Paint can
// use it for the window. The height is unused, because only the strip below the menu spans the
// width.
Scene::Scene(Display* display, int screen, int width, int height)
    : display_(display),
      visual_(DefaultVisual(display, screen)),
      colormap_(DefaultColormap(display, screen)),
      gc_(XCreateGC(display, RootWindow(display, screen), 0, nullptr)) {
  (void)height;
  LayOut(width);
}

// Resources are freed in this order: the XftDraw, then each colour (released by Xft, then deleted,
// since Color allocated it), then the fonts and the GC. The display is left open for its owner.
Scene::~Scene() {
  if (draw_ != nullptr) XftDrawDestroy(draw_);
  for (XftColor* c : colors_) {
    XftColorFree(display_, visual_, colormap_, c);
    delete c;
  }
  for (XftFont* f : fonts_) XftFontClose(display_, f);
  XFreeGC(display_, gc_);
}

// Every font opened is recorded so the destructor can close it.
XftFont* Scene::OpenFont(int pixels, bool bold) {
  XftFont* font =
      XftFontOpen(display_, DefaultScreen(display_), XFT_FAMILY, XftTypeString, Family,
                  XFT_PIXEL_SIZE, XftTypeDouble, static_cast<double>(pixels), XFT_WEIGHT,
                  XftTypeInteger, bold ? XFT_WEIGHT_BOLD : XFT_WEIGHT_MEDIUM, nullptr);
  fonts_.push_back(font);
  return font;
}

// Each 8-bit value keeps its top bits and is shifted into the visual's mask. For a 5-bit mask
// 0xF800, the value 200 becomes 200 >> 3 = 25, placed at bit 11.
unsigned long Scene::Pixel(unsigned char r, unsigned char g, unsigned char b) const {
  // A true-colour visual, as every X server of today offers by default.
  const auto channel = [](unsigned char v, unsigned long mask) {
    const int bits = std::popcount(mask);
    return ((static_cast<unsigned long>(v) >> (8 - bits)) << ShiftOf(mask)) & mask;
  };
  return channel(r, visual_->red_mask) | channel(g, visual_->green_mask) |
         channel(b, visual_->blue_mask);
}

XftColor* Scene::Color(unsigned char r, unsigned char g, unsigned char b) {
  // Colours live on the heap because each TextRun holds a pointer to one. Storing them by value in
  // colors_ would let reallocation move them.
  auto* color = new XftColor{};
  // Multiplying by 257 spreads eight bits over sixteen: 255 becomes 65535 and 128 becomes 32896.
  const XRenderColor value{static_cast<unsigned short>(r * 257),
                           static_cast<unsigned short>(g * 257),
                           static_cast<unsigned short>(b * 257), 0xffff};
  XftColorAllocValue(display_, visual_, colormap_, &value, color);
  colors_.push_back(color);
  return color;
}

void Scene::AddText(int x, int top, const std::string& utf8, XftFont* font, XftColor* color) {
  XGlyphInfo extents{};
  XftTextExtentsUtf8(display_, font, reinterpret_cast<const FcChar8*>(utf8.data()),
                     static_cast<int>(utf8.size()), &extents);
  // Xft draws from the baseline, so the top edge is turned into top + ascent. The extent gets two
  // spare pixels on each side, so glyphs that overhang their advance are still repainted when a
  // clip only grazes them.
  const int height = font->ascent + font->descent;
  texts_.push_back(
      {x, top + font->ascent, utf8, font, color, {x - 2, top - 2, extents.xOff + 4, height + 4}});
}

void Scene::AddCentredText(const Box& box, const std::string& utf8, XftFont* font,
                           XftColor* color) {
  XGlyphInfo extents{};
  XftTextExtentsUtf8(display_, font, reinterpret_cast<const FcChar8*>(utf8.data()),
                     static_cast<int>(utf8.size()), &extents);
  const int height = font->ascent + font->descent;
  // The text is centred by its advance width and line height, with integer division. A 75-pixel
  // box and 41-pixel text start 17 pixels in.
  AddText(box.x + (box.width - extents.xOff) / 2, box.y + (box.height - height) / 2, utf8, font,
          color);
}

// Four nested fills, each over the last. For a 10-pixel box: black covers all of it, and white
// covers 0..8 so black stays on the right and bottom edge. Grey then covers 1..8, leaving white on
// the top-left edge. Face covers 1..7, leaving a grey inner line at right and bottom.
void Scene::AddRaised(const Box& b) {
  const unsigned long light = Pixel(255, 255, 255), dark = Pixel(128, 128, 128);
  boxes_.push_back({b, Pixel(0, 0, 0)});
  boxes_.push_back({{b.x, b.y, b.width - 1, b.height - 1}, light});
  boxes_.push_back({{b.x + 1, b.y + 1, b.width - 2, b.height - 2}, dark});
  // background_ must already be set, which LayOut does before adding any button.
  boxes_.push_back({{b.x + 1, b.y + 1, b.width - 3, b.height - 3}, background_});
}

// For a 10-pixel box: the outer line ends up grey on the top-left and white on the bottom-right.
// Inside it lies a one-pixel black ring, then a white interior from 2 to 7.
void Scene::AddSunken(const Box& b) {
  const unsigned long light = Pixel(255, 255, 255), dark = Pixel(128, 128, 128);
  boxes_.push_back({b, light});
  boxes_.push_back({{b.x, b.y, b.width - 1, b.height - 1}, dark});
  boxes_.push_back({{b.x + 1, b.y + 1, b.width - 2, b.height - 2}, Pixel(0, 0, 0)});
  boxes_.push_back({{b.x + 2, b.y + 2, b.width - 4, b.height - 4}, Pixel(255, 255, 255)});
}

// These go to pegs_, so they paint after the text: a one-pixel black frame around the fill.
void Scene::AddFramed(const Box& b, unsigned long fill) {
  pegs_.push_back({b, Pixel(0, 0, 0)});
  pegs_.push_back({{b.x + 1, b.y + 1, b.width - 2, b.height - 2}, fill});
}

// Builds every draw list once; Paint only replays them. Layout rectangles are in client
// coordinates, so `client` shifts them down by the menu bar, which here is just text painted into
// the window itself.
void Scene::LayOut(int width) {
  const forms::Color face = forms::colors::ButtonFace;
  background_ = Pixel(face.r, face.g, face.b);
  XftFont* formFont = OpenFont(forms::FontPixelSize(ui::Window.font), ui::Window.font.bold);
  XftColor* black = Color(0, 0, 0);
  XftColor* grey = Color(128, 128, 128);

  // The menu bar is as high as the game's: its font's line and seven pixels of air.
  menuHeight_ = formFont->ascent + formFont->descent + 7;
  // The seven spare pixels split as 7 / 2 = 3 above the caption's line and 4 below it.
  AddText(8, (menuHeight_ - formFont->ascent - formFont->descent) / 2, ui::About1Caption, formFont,
          black);
  const int top = menuHeight_;
  const auto client = [top](const forms::Rect& r) {
    return Box{r.left, r.top + top, r.width, r.height};
  };
  boxes_.push_back({{0, top, width, ui::Bevel1Height}, Pixel(128, 128, 128)});

  for (const layout::LabelSpec* label : {&ui::Label1, &ui::Label2, &ui::Label3}) {
    // Labels with an empty caption add no text run.
    if (*label->caption == '\0') continue;
    const forms::Color c = label->font.color;
    AddText(label->left, label->top + top, label->caption,
            OpenFont(forms::FontPixelSize(label->font), label->font.bold), Color(c.r, c.g, c.b));
  }
  // The solution commands start greyed, as in the game.
  for (const layout::ButtonSpec* button :
       {&bench_layout::ResetButton, &bench_layout::HarderButton, &bench_layout::EasierButton,
        &bench_layout::SolutionButton, &bench_layout::StepButton}) {
    const Box b = client(button->bounds);
    AddRaised(b);
    // A button's enabled state is decided by address: only the solution and step entries are
    // greyed.
    const bool enabled =
        button != &bench_layout::SolutionButton && button != &bench_layout::StepButton;
    AddCentredText(b, button->caption, formFont, enabled ? black : grey);
  }
  const Box memo = client(ui::Memo1.bounds);
  AddSunken(memo);
  XftFont* memoFont = OpenFont(forms::FontPixelSize(ui::Memo1.font), ui::Memo1.font.bold);
  // Memo lines start 3 pixels below and 4 pixels right of the memo's corner. They advance by the
  // font's line height with no extra leading.
  int lineTop = memo.y + 3;
  for (const char* line : ui::Memo1.lines) {
    AddText(memo.x + 4, lineTop, line, memoFont, black);
    lineTop += memoFont->ascent + memoFont->descent;
  }

  const forms::Color peg = ui::Peg;
  for (const layout::ShapeSpec* shape : {&ui::Shape1, &ui::Shape2, &ui::Shape3}) {
    AddFramed(client(shape->bounds), Pixel(peg.r, peg.g, peg.b));
  }
  for (int i = 0; i < board::StartDiscs; ++i) {
    const forms::Rect d = bench_layout::StartingDisc(i);
    discs_.push_back({d.left, d.top + top, d.width, d.height});
    // discOrder_ starts as 0..n-1, so at first the highest-numbered disc is painted last and sits
    // on top.
    discOrder_.push_back(i);
  }
}

void Scene::Paint(Drawable drawable, Region clip) {
  // The XftDraw is rebuilt only when the target drawable changes.
  if (draw_ == nullptr || drawTarget_ != drawable) {
    if (draw_ != nullptr) XftDrawDestroy(draw_);
    draw_ = XftDrawCreate(display_, drawable, visual_, colormap_);
    drawTarget_ = drawable;
  }
  // The GC and the XftDraw get the same clip, so core fills and Xft text both stay inside the
  // region.
  XSetRegion(display_, gc_, clip);
  XftDrawSetClip(draw_, clip);
  XRectangle all{};
  XClipBox(clip, &all);
  XSetForeground(display_, gc_, background_);
  // The fill covers the region's bounding box, but the GC clip limits it to the region itself.
  // Layers then follow in a fixed order: boxes, texts, pegs, discs, each covering the ones before
  // it.
  XFillRectangle(display_, drawable, gc_, all.x, all.y, all.width, all.height);

  const auto fill = [&](const FilledBox& f) {
    // Empty boxes, and boxes wholly outside the clip, send no request.
    if (f.box.width <= 0 || f.box.height <= 0 || !Meets(f.box, clip)) return;
    XSetForeground(display_, gc_, f.pixel);
    XFillRectangle(display_, drawable, gc_, f.box.x, f.box.y, static_cast<unsigned>(f.box.width),
                   static_cast<unsigned>(f.box.height));
  };
  for (const FilledBox& f : boxes_) fill(f);
  for (const TextRun& t : texts_) {
    if (!Meets(t.extent, clip)) continue;
    XftDrawStringUtf8(draw_, t.color, t.font, t.x, t.baseline,
                      reinterpret_cast<const FcChar8*>(t.utf8.data()),
                      static_cast<int>(t.utf8.size()));
  }
  for (const FilledBox& f : pegs_) fill(f);
  const unsigned long black = Pixel(0, 0, 0);
  const forms::Color yellow = ui::DiscColor;
  const unsigned long face = Pixel(yellow.r, yellow.g, yellow.b);
  // Each disc is a black box with its face inset by one pixel, which leaves a one-pixel outline.
  for (const int i : discOrder_) {
    const Box& d = discs_[static_cast<std::size_t>(i)];
    fill({d, black});
    fill({{d.x + 1, d.y + 1, d.width - 2, d.height - 2}, face});
  }
}

int Scene::DiscAt(int x, int y) const {
  // Hit testing is half-open: a disc at x = 10 with width 20 is hit from 10 to 29.
  for (auto it = discOrder_.rbegin(); it != discOrder_.rend(); ++it) {
    const Box& d = discs_[static_cast<std::size_t>(*it)];
    if (x >= d.x && x < d.x + d.width && y >= d.y && y < d.y + d.height) return *it;
  }
  return -1;
}

Box Scene::DiscBox(int disc) const {
  return discs_[static_cast<std::size_t>(disc)];
}

void Scene::MoveDisc(int disc, int dx, int dy) {
  Box& d = discs_[static_cast<std::size_t>(disc)];
  d.x += dx;
  d.y += dy;
  // Removing the disc and appending it makes it the last one painted and the first one DiscAt
  // finds.
  std::erase(discOrder_, disc);
  discOrder_.push_back(disc);
}

}  // namespace reference
