/*
 * Lays out the help dialog as constexpr records: a 392 by 240 client area, one panel, five
 * word-wrapped labels and an OK button below the panel. Each label's left of 8 and width 361 keeps
 * it 8 pixels inside the panel's width of 377.
 */
#pragma once

#include "resources/layout_types.h"

// The help dialog, drawn like the About dialog. Controls inside Panel1 are placed in the
// panel's own coordinates.
namespace layout::help_box {

// clang-format off
inline constexpr FormSpec Window{
    .caption = "Aide",
    .normalBounds = {},
    .clientWidth = 392,
    .clientHeight = 240,
    .font = {"MS Sans Serif", -11},
};

// The panel spans y 8 to 199 (8 + 191), which leaves the band from 207 down for the OK button.
inline constexpr forms::Rect Panel1{8, 8, 377, 191};
inline constexpr BoxedLabelSpec Mouse{{8, 8, 361, 26},
    "À la souris : faites glisser le disque du haut d'une colonne et lâchez-le au-dessus "
    "d'une autre colonne.",
    true};
// Keys is 39 pixels tall, against 26 for the others. Every label starts 8 pixels below the one
// before, e.g. 42 + 39 + 8 = 89 for Rules.
inline constexpr BoxedLabelSpec Keys{{8, 42, 361, 39},
    "Au clavier : 1, 2 ou 3 (en haut du clavier ou sur le pavé numérique) soulève le disque "
    "du haut de cette colonne ; la touche d'une autre colonne l'y pose, celle de la même "
    "colonne ou Échap le remet en place.",
    true};
inline constexpr BoxedLabelSpec Rules{{8, 89, 361, 26},
    "Un disque se pose sur une colonne vide ou sur un disque plus grand ; sinon il revient "
    "d'où il vient. Chaque disque lâché compte pour un coup.",
    true};
inline constexpr BoxedLabelSpec Focus{{8, 123, 361, 26},
    "Tab passe d'un bouton à l'autre, Espace ou Entrée actionne celui qui a le focus. "
    "F1 affiche cette aide.",
    true};
inline constexpr BoxedLabelSpec Reader{{8, 157, 361, 26},
    "Avec un lecteur d'écran, chaque coup est annoncé ; P fait lire les trois colonnes et le "
    "nombre de coups.",
    true};
// 158 + 75 / 2 = 195.5, so the button sits on the client area's centre of 196, with tab order 0.
inline constexpr ButtonSpec OKButton{{158, 207, 75, 25}, "OK", 0};
// clang-format on

}  // namespace layout::help_box
