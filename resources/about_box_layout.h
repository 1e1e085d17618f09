#pragma once

#include "resources/layout_types.h"

// The About dialog. Controls inside Panel1 are placed in the panel's own coordinates.
namespace layout::about_box {

// clang-format off
inline constexpr FormSpec Window{
    .caption = "A propos",
    .normalBounds = {},
    .clientWidth = 298,
    .clientHeight = 213,
    .font = {"MS Sans Serif", -11},
};

inline constexpr forms::Rect Panel1{8, 8, 281, 161};
inline constexpr forms::Rect ProgramIcon{8, 8, 65, 57};
inline constexpr BoxedLabelSpec ProductName{{88,  16, 187, 13}, "Produit: Brisaque"};
inline constexpr BoxedLabelSpec Version    {{88,  40, 132, 13}, "Version :   1.01    (mai 1999)"};
inline constexpr BoxedLabelSpec Copyright  {{ 8,  80, 126, 13}, "Écrit par l'auteur du jeu"};
inline constexpr BoxedLabelSpec Comments   {{ 8, 104, 265, 26},
    "Remarques et suggestions : écrivez à l'auteur, par le site où vous avez trouvé le jeu.",
    true};
inline constexpr ButtonSpec OKButton{{111, 180, 75, 25}, "OK", 0};
// clang-format on

}  // namespace layout::about_box
