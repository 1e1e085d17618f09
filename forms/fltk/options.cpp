#include "forms/fltk/options.h"

#include <FL/Fl.H>

namespace forms::fltk {

namespace {

// FLTK keeps its option table private. An explicit instantiation may name private members, so
// this template hands out their addresses through a friend function.
struct OptionTable {
  using type = unsigned char (*)[Fl::OPTION_LAST];
  friend type Address(OptionTable);
};
struct OptionsReadFlag {
  using type = unsigned char*;
  friend type Address(OptionsReadFlag);
};

template <class Tag, typename Tag::type Member>
struct PrivateAddress {
  friend typename Tag::type Address(Tag) { return Member; }
};

template struct PrivateAddress<OptionTable, &Fl::options_>;
template struct PrivateAddress<OptionsReadFlag, &Fl::options_read_>;

}  // namespace

void PresetOptions() {
  // The first Fl::option() would read and create ~/.fltk/fltk.org/fltk.prefs; the game reads and
  // writes no files, so the table gets FLTK's own defaults and is marked as already read.
  unsigned char(&options)[Fl::OPTION_LAST] = *Address(OptionTable{});
  options[Fl::OPTION_ARROW_FOCUS] = 0;
  options[Fl::OPTION_VISIBLE_FOCUS] = 1;
  options[Fl::OPTION_DND_TEXT] = 1;
  options[Fl::OPTION_SHOW_TOOLTIPS] = 1;
  options[Fl::OPTION_FNFC_USES_GTK] = 1;
  *Address(OptionsReadFlag{}) = 1;
}

}  // namespace forms::fltk
