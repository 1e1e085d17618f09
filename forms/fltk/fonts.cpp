#include "forms/fltk/fonts.h"

#include "forms/exception.h"
#include "forms/text.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <deque>
#include <map>
#include <string>
#include <utility>

namespace forms::fltk {

namespace {

// The layouts ask for the Windows dialog font, which a Linux desktop does not have; Liberation
// Sans has Arial's metrics and comes within a few percent of it at the sizes the game uses.
std::string InstalledFamily(const std::string& name) {
  if (name == "MS Sans Serif" || name == "Microsoft Sans Serif") return "Liberation Sans";
  return name;
}

class FontSlots {
 public:
  Fl_Font Face(const std::string& name, bool bold) {
    const auto key = std::make_pair(name, bold);
    if (const auto it = faces_.find(key); it != faces_.end()) return it->second;
    // FLTK's Xft code reads the first character of a face name as its style: ' ' regular,
    // 'B' bold. It keeps the pointer, so the names live as long as the program.
    // Appended to the style letter: GCC 12 wrongly warns of overlapping copies (-Wrestrict) in
    // a string put in front of another at -O3.
    std::string styled(1, bold ? 'B' : ' ');
    styled += InstalledFamily(name);
    names_.push_back(std::move(styled));
    const Fl_Font face = next_++;
    Fl::set_font(face, names_.back().c_str());
    faces_.emplace(key, face);
    return face;
  }

 private:
  std::map<std::pair<std::string, bool>, Fl_Font> faces_;
  std::deque<std::string> names_;
  Fl_Font next_ = FL_FREE_FONT;
};

FontSlots& Slots() {
  static FontSlots slots;
  return slots;
}

}  // namespace

FltkFont MapFont(const Font& font, double scale) {
  const double pixels = FontPixelSize(font) * scale;
  return {Slots().Face(font.name, font.bold),
          static_cast<Fl_Fontsize>(std::max(1L, std::lround(pixels)))};
}

void SelectFont(const Font& font, double scale) {
  const FltkFont mapped = MapFont(font, scale);
  fl_font(mapped.face, mapped.size);
}

void RequireSomeFont() {
  // Any font will do: fontconfig then stands it in for the faces the layouts name.
  const FcFontSet* fonts = FcInit() ? FcConfigGetFonts(nullptr, FcSetSystem) : nullptr;
  if (fonts != nullptr && fonts->nfont > 0) return;
  throw Exception(
      "Aucune police de caractères n'est installée: installez-en une, par exemple avec "
      "« apt-get install fonts-liberation2 », puis relancez le jeu");
}

}  // namespace forms::fltk
