#pragma once

#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>
#include <vector>

// What the reference window shows: the game's start position (menu bar, pegs, discs, counter,
// commands and rules) as plain rectangles and Xft text, and nothing else. It is the least any
// X11 client has to do to put that picture on the screen, which is what the game is held to.
namespace reference {

struct Box {
  int x = 0, y = 0, width = 0, height = 0;
};

struct FilledBox {
  Box box;
  unsigned long pixel = 0;
};

struct TextRun {
  int x = 0, baseline = 0;
  std::string utf8;
  XftFont* font = nullptr;
  XftColor* color = nullptr;
  Box extent;  // where the glyphs may land, to skip text outside a repaint
};

class Scene {
 public:
  Scene(Display* display, int screen, int width, int height);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // Paints everything that meets `clip` onto `drawable`, within `clip`.
  void Paint(Drawable drawable, Region clip);

  // The disc under a window point, topmost first; -1 when there is none.
  int DiscAt(int x, int y) const;
  Box DiscBox(int disc) const;
  // Moves a disc by the given amount and puts it above the others.
  void MoveDisc(int disc, int dx, int dy);

 private:
  XftFont* OpenFont(int pixels, bool bold);
  unsigned long Pixel(unsigned char r, unsigned char g, unsigned char b) const;
  XftColor* Color(unsigned char r, unsigned char g, unsigned char b);
  void AddText(int x, int top, const std::string& utf8, XftFont* font, XftColor* color);
  void AddCentredText(const Box& box, const std::string& utf8, XftFont* font, XftColor* color);
  void AddRaised(const Box& box);
  void AddSunken(const Box& box);
  void AddFramed(const Box& box, unsigned long fill);
  void LayOut(int width);

  Display* display_;
  Visual* visual_;
  Colormap colormap_;
  GC gc_;
  XftDraw* draw_ = nullptr;
  Drawable drawTarget_ = 0;
  std::vector<XftFont*> fonts_;
  std::vector<XftColor*> colors_;
  int menuHeight_ = 0;
  unsigned long background_ = 0;
  std::vector<FilledBox> boxes_;
  std::vector<TextRun> texts_;
  // Pegs and discs paint after the texts, discs last, in this order (the last one on top).
  std::vector<FilledBox> pegs_;
  std::vector<Box> discs_;
  std::vector<int> discOrder_;
};

}  // namespace reference
