#pragma once

#include "resources/layout_types.h"

// The main window as the player sees it at its design size (client pixels at 96 dpi, origin
// at the top-left of the client area). Controls are listed in creation order, which is also
// the order in which shapes and labels paint.
namespace layout::main_window {

inline constexpr forms::Color Peg = forms::colors::Lime;
inline constexpr forms::Color DiscColor = forms::colors::Yellow;

// clang-format off
inline constexpr FormSpec Window{
    .caption = "Vaudrenne",
    .normalBounds = {205, 105, 416, 300},
    .clientWidth = 0,
    .clientHeight = 0,
    .font = {"MS Sans Serif", -11},
};

//                              left  top  width height
inline constexpr ShapeSpec Shape1{{  40,   16,   25,   185}, Peg};
inline constexpr ShapeSpec Shape2{{ 200,   16,   25,   185}, Peg};
inline constexpr ShapeSpec Shape3{{ 360,   16,   25,   185}, Peg};
// The template every disc is copied from; never shown.
inline constexpr ShapeSpec Shape4{{   4,  208,  100,    17}, DiscColor, false};

inline constexpr LabelSpec Label1{136,  80, "",                   {"MS Sans Serif", -19, true,  forms::colors::Red}};
inline constexpr LabelSpec Label2{256, 224, "0",                  {"MS Sans Serif", -24, true,  forms::colors::Red}};
inline constexpr LabelSpec Label3{ 72, 224, "Nombre de coup(s):", {"MS Sans Serif", -19, false, forms::colors::Black}};

// Aligned to the top edge: as wide as the client area.
inline constexpr int Bevel1Height = 1;

inline constexpr ButtonSpec Button1{{312, 224, 83, 25}, "Remise à Zéro", 0};
inline constexpr const char* Memo1Lines[] = {
    "Vous devez déplacer tous les disques de la colonne1 ",
    "   vers la colonne3",
    "Vous ne pouvez déplacer qu'un disque à la fois.",
    "Vous ne pouvez placer un disque que sur un autre ",
    "   disque plus grand  ou  dans une colonne vide.",
    "Il faut réaliser le défi en un minimun de coups.",
};
inline constexpr MemoSpec Memo1{
    {32, 256, 465, 153}, {"MS Sans Serif", -16, true, forms::colors::Black}, 1, Memo1Lines};
inline constexpr ButtonSpec Button2{{424, 224, 75, 25}, "Difficultée", 2};
inline constexpr ButtonSpec Button3{{514, 224, 75, 25}, "Facilitée",   3};
inline constexpr ButtonSpec Button4{{517, 312, 75, 25}, "Solution",    4};
inline constexpr ButtonSpec Button5{{517, 360, 75, 25}, "Pas à Pas",   5};

inline constexpr const char* About1Caption = "About";

// A press strictly inside these bounds of the rules box's client area toggles the solution
// commands: a small square in the blank lower-right corner, below the last line of rules,
// where nobody clicks by accident but the one who knows can aim.
struct HiddenSpotBounds {
  int left, right, top, bottom;
};
inline constexpr HiddenSpotBounds HiddenSpot{440, 452, 132, 144};
// clang-format on

}  // namespace layout::main_window
