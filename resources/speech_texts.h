#pragma once

#include <string_view>

// What a screen reader says of the board, in French. A %1 … %9 stands for a number or a list
// that the sentence is filled with, so that each sentence stays whole here for whoever words it
// anew.
namespace speech {

// The board as one object, and how to play it from the keyboard.
inline constexpr std::string_view BoardName = "Plateau";
inline constexpr std::string_view BoardRole = "plateau de jeu";
inline constexpr std::string_view BoardHelp =
    "Touches 1, 2 et 3 : soulever le disque du haut d'une colonne, puis le poser sur une autre ; "
    "Échap : le remettre ; P : lire le plateau.";
inline constexpr std::string_view PegAction = "soulever ou poser";

// The box that holds the rules, which has no caption of its own to be named by.
inline constexpr std::string_view RulesName = "Règles du jeu";

// A peg, named by what it holds; discs are numbered by size, 1 the smallest, bottom first.
inline constexpr std::string_view PegEmpty = "colonne %1 : vide";
inline constexpr std::string_view PegOneDisc = "colonne %1 : disque %2";
inline constexpr std::string_view PegDiscs = "colonne %1 : disques %2";
inline constexpr std::string_view ListSeparator = ", ";
inline constexpr std::string_view PegHolding = "%1, disque %2 soulevé";

// The move counter, named by the text beside it and its value.
inline constexpr std::string_view Counter = "%1 %2";

// One sentence per thing that happens.
inline constexpr std::string_view Taken = "Disque %1 soulevé de la colonne %2.";
inline constexpr std::string_view Buried =
    "Disque %1 coincé sous d'autres disques de la colonne %2.";
inline constexpr std::string_view Placed = "Disque %1 posé sur la colonne %2. Coup %3.";
inline constexpr std::string_view Refused =
    "Refusé : la colonne %2 porte le disque %3, plus petit. Disque %1 remis sur la colonne %4. "
    "Coup %5.";
inline constexpr std::string_view Dropped =
    "Disque %1 lâché hors des colonnes, remis sur la colonne %2. Coup %3.";
inline constexpr std::string_view PutBack = "Disque %1 remis sur la colonne %2. Coup %3.";
inline constexpr std::string_view Locked =
    "Plateau bloqué par la solution : Remise à Zéro pour rejouer.";
inline constexpr std::string_view BoardSet = "%1 disques sur la colonne 1.";
inline constexpr std::string_view MostDiscs = "Déjà %1 disques, le plus possible.";
inline constexpr std::string_view FewestDiscs = "Déjà %1 disques, le moins possible.";
inline constexpr std::string_view SolutionStarted = "Solution en %1 coups.";
inline constexpr std::string_view SolutionEnded =
    "Solution jouée en %1 coups : tous les disques sont sur la colonne 3.";
inline constexpr std::string_view Stepped =
    "Pas %1 sur %2 : disque %3 de la colonne %4 à la colonne %5.";
inline constexpr std::string_view StepsOver = "Pas à pas terminé : %1 pas sur %1.";
// The whole board, read on demand: the three pegs, then the counter.
inline constexpr std::string_view ReadingSeparator = ". ";
inline constexpr std::string_view ReadingEnd = ".";

}  // namespace speech
