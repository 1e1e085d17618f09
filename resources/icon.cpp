/*
 * Decodes the XPM icon on first call into a function-local static Picture and returns it by
 * reference.
 */
#include "resources/icon.h"

#include <iterator>

#include "resources/icon.xpm"

namespace resources {

const forms::Picture& ProgramIcon() {
  static const forms::Picture picture =
      forms::PictureFromXpm(icon_xpm, static_cast<int>(std::size(icon_xpm)));
  return picture;
}

}  // namespace resources
