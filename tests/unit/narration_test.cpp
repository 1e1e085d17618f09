// What a screen reader is told: the sentence each command or move announces, and the names the
// pegs and the counter carry afterwards, for every way a move can end.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "forms/keyboard.h"
#include "tests/support/board_inspector.h"
#include "tests/support/headless.h"
#include "tests/support/play.h"

namespace {

namespace keys = forms::keys;

// Digit keys 1 to 3 choose pegs 1 to 3.
constexpr forms::KeyCode Key1 = keys::Digit0 + 1, Key2 = keys::Digit0 + 2, Key3 = keys::Digit0 + 3;
// P's code as its offset from A, which takes letter codes to run on from A; P reads the whole
// board aloud.
constexpr forms::KeyCode KeyP = keys::A + ('P' - 'A');

// A key pressed and let go, so that the same key pressed next is a new press, not a repeat.
void Tap(forms::Form& form, forms::KeyCode key) {
  // Whether the key was taken is ignored; KeyUp makes the next press of the same key a new press,
  // not a repeat.
  form.KeyDown(key, 0);
  form.KeyUp(key);
}

// Each test gets one headless game; Said returns every sentence announced so far, in order, and
// PegNames reads the names of the first accessible group's items, one per peg.
class Narration : public ::testing::Test {
 protected:
  void Keys(std::initializer_list<forms::KeyCode> pressed) {
    for (const forms::KeyCode key : pressed) Tap(form, key);
  }
  const std::vector<std::string>& Said() const { return game.platform->announced; }
  std::vector<std::string> PegNames() const {
    std::vector<std::string> names;
    for (const forms::AccessibleItem& peg : form.AccessibleGroups.at(0).Items) {
      names.push_back(peg.Name);
    }
    return names;
  }

  HeadlessGame game;
  TForm1& form = *game.form;
  BoardInspector board{form};
  Player player{form};
};

TEST_F(Narration, StartNamesTheBoardAndSaysNothing) {
  // Nothing is announced before a move or command; a peg's name lists disc numbers from the
  // bottom, 4 the widest, and an empty peg reads "vide".
  EXPECT_TRUE(Said().empty());
  ASSERT_EQ(form.AccessibleGroups.size(), 1u);
  EXPECT_EQ(form.AccessibleGroups[0].Name, "Plateau");
  EXPECT_EQ(PegNames(), (std::vector<std::string>{"colonne 1 : disques 4, 3, 2, 1",
                                                  "colonne 2 : vide", "colonne 3 : vide"}));
  EXPECT_EQ(form.Label2->AccessibleName(), "Nombre de coup(s): 0");
  EXPECT_TRUE(form.Label3->AccessibleHidden());
  EXPECT_EQ(form.Memo1->AccessibleName(), "Règles du jeu");
  // Each peg's area lies inside the board's and holds the peg.
  const forms::AccessibleGroup& group = form.AccessibleGroups[0];
  // A rectangle united with one inside it is unchanged, so each equality checks containment: the
  // peg's area inside the board's, the peg inside its area.
  for (std::size_t n = 0; n < 3; ++n) {
    const forms::Rect& area = group.Items[n].Bounds;
    EXPECT_EQ(group.Bounds.United(area), group.Bounds);
    EXPECT_EQ(area.United(player.PegShape(static_cast<int>(n + 1)).ClientBounds()), area);
  }
}

// Each row plays keys from the start position (four discs) and lists every sentence said.
struct KeyCase {
  const char* name;
  std::vector<forms::KeyCode> keys;
  std::vector<std::string> said;
  // Expected peg names after the keys; empty means they are not checked.
  std::vector<std::string> pegs;
};

TEST_F(Narration, EveryWayAKeyMoveEnds) {
  // Refused, put back with its own key and Escape each count as a move; a held disc adds its state
  // to its peg's name; a key for an empty peg says nothing.
  const std::vector<KeyCase> cases = {
      {"taken",
       {Key1},
       {"Disque 1 soulevé de la colonne 1."},
       {"colonne 1 : disques 4, 3, 2, 1, disque 1 soulevé", "colonne 2 : vide",
        "colonne 3 : vide"}},
      {"placed",
       {Key1, Key2},
       {"Disque 1 soulevé de la colonne 1.", "Disque 1 posé sur la colonne 2. Coup 1."},
       {"colonne 1 : disques 4, 3, 2", "colonne 2 : disque 1", "colonne 3 : vide"}},
      {"refused on a smaller disc",
       {Key1, Key2, Key1, Key2},
       {"Disque 1 soulevé de la colonne 1.", "Disque 1 posé sur la colonne 2. Coup 1.",
        "Disque 2 soulevé de la colonne 1.",
        "Refusé : la colonne 2 porte le disque 1, plus petit. Disque 2 remis sur la colonne 1. "
        "Coup 2."},
       {"colonne 1 : disques 4, 3, 2", "colonne 2 : disque 1", "colonne 3 : vide"}},
      {"put back with its own key",
       {Key1, Key1},
       {"Disque 1 soulevé de la colonne 1.", "Disque 1 remis sur la colonne 1. Coup 1."},
       {"colonne 1 : disques 4, 3, 2, 1", "colonne 2 : vide", "colonne 3 : vide"}},
      {"put back with Escape",
       {Key1, keys::Escape},
       {"Disque 1 soulevé de la colonne 1.", "Disque 1 remis sur la colonne 1. Coup 1."},
       {"colonne 1 : disques 4, 3, 2, 1", "colonne 2 : vide", "colonne 3 : vide"}},
      {"an empty peg's key says nothing", {Key3}, {}, {}},
      {"the whole board read",
       {Key1, Key3, KeyP},
       {"Disque 1 soulevé de la colonne 1.", "Disque 1 posé sur la colonne 3. Coup 1.",
        "colonne 1 : disques 4, 3, 2. colonne 2 : vide. colonne 3 : disque 1. "
        "Nombre de coup(s): 1."},
       {}},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case plays on a fresh game so that one case's sentences do not reach the next; the
    // fixture's game is not used here.
    HeadlessGame fresh;
    for (const forms::KeyCode key : c.keys) Tap(*fresh.form, key);
    EXPECT_EQ(fresh.platform->announced, c.said);
    if (c.pegs.empty()) continue;
    std::vector<std::string> names;
    for (const forms::AccessibleItem& peg : fresh.form->AccessibleGroups.at(0).Items) {
      names.push_back(peg.Name);
    }
    EXPECT_EQ(names, c.pegs);
  }
}

TEST_F(Narration, MouseDropsOffThePegsAndOnBuriedDiscs) {
  // Dragged far to the right of every peg.
  player.Drag(player.TopDisc(1), 400, -60);
  // Pressing the bottom disc holds it back; letting go puts it home.
  player.Drag(board.Disc(0), 150, 0);
  // Both drags end back on peg 1 and each counts, so the counter reads 2.
  EXPECT_EQ(Said(), (std::vector<std::string>{
                        "Disque 1 soulevé de la colonne 1.",
                        "Disque 1 lâché hors des colonnes, remis sur la colonne 1. Coup 1.",
                        "Disque 4 coincé sous d'autres disques de la colonne 1.",
                        "Disque 4 remis sur la colonne 1. Coup 2.",
                    }));
  EXPECT_EQ(form.Label2->AccessibleName(), "Nombre de coup(s): 2");
}

TEST_F(Narration, CommandsSayHowManyDiscsAndTheLimits) {
  // From four discs, three presses of Button3 go to 3, to 2, then refuse at 2; Button1 resets and
  // repeats the count, 3; six presses of Button2 climb to 8, and the sixth refuses.
  form.Button3->Click();
  form.Button3->Click();
  form.Button3->Click();
  form.Button2->Click();
  form.Button1->Click();
  for (int i = 0; i < 6; ++i) form.Button2->Click();
  EXPECT_EQ(Said(), (std::vector<std::string>{
                        "3 disques sur la colonne 1.",
                        "2 disques sur la colonne 1.",
                        "Déjà 2 disques, le moins possible.",
                        "3 disques sur la colonne 1.",
                        "3 disques sur la colonne 1.",
                        "4 disques sur la colonne 1.",
                        "5 disques sur la colonne 1.",
                        "6 disques sur la colonne 1.",
                        "7 disques sur la colonne 1.",
                        "8 disques sur la colonne 1.",
                        "Déjà 8 disques, le plus possible.",
                    }));
  EXPECT_EQ(PegNames().at(0), "colonne 1 : disques 8, 7, 6, 5, 4, 3, 2, 1");
}

TEST_F(Narration, TheWinIsSpokenAfterTheLastMove) {
  form.Button3->Click();
  form.Button3->Click();
  // Two discs, and the command sentences are cleared: three moves are six taps and six sentences,
  // and the win is the seventh.
  game.platform->announced.clear();
  Keys({Key1, Key2, Key1, Key3, Key2, Key3});
  ASSERT_EQ(Said().size(), 7u);
  EXPECT_EQ(Said()[5], "Disque 1 posé sur la colonne 3. Coup 3.");
  EXPECT_EQ(Said()[6], "GAGNE!!!!!####");
  EXPECT_EQ(PegNames(), (std::vector<std::string>{"colonne 1 : vide", "colonne 2 : vide",
                                                  "colonne 3 : disques 2, 1"}));
}

TEST_F(Narration, SolutionSpeaksTwiceAndThenTheBoardIsLocked) {
  // Four presses of Button2 take four discs to 8, so the solution is 2^8 - 1 = 255 moves; Button4
  // is enabled directly because greyed it does nothing.
  form.Button2->Click();
  form.Button2->Click();
  form.Button2->Click();
  form.Button2->Click();
  game.platform->announced.clear();
  form.Button4->SetEnabled(true);
  form.Button4->Click();
  EXPECT_EQ(Said(), (std::vector<std::string>{
                        "Solution en 255 coups.",
                        "Solution jouée en 255 coups : tous les disques sont sur la colonne 3.",
                    }));
  EXPECT_EQ(form.Label2->AccessibleName(), "Nombre de coup(s): 255*");
  // After the solution a peg key only says the board is locked, and the move count stays 0.
  Keys({Key3});
  EXPECT_EQ(Said().back(), "Plateau bloqué par la solution : Remise à Zéro pour rejouer.");
  EXPECT_EQ(board.MoveCount(), 0);
}

TEST_F(Narration, EachStepSaysItsMoveAndTheEndOnce) {
  // Three discs give 7 steps; the eighth click says the end once and moves nothing.
  form.Button5->SetEnabled(true);
  form.Button3->Click();
  game.platform->announced.clear();
  for (int click = 0; click < 8; ++click) form.Button5->Click();
  EXPECT_EQ(Said(), (std::vector<std::string>{
                        "Pas 1 sur 7 : disque 1 de la colonne 1 à la colonne 3.",
                        "Pas 2 sur 7 : disque 2 de la colonne 1 à la colonne 2.",
                        "Pas 3 sur 7 : disque 1 de la colonne 3 à la colonne 2.",
                        "Pas 4 sur 7 : disque 3 de la colonne 1 à la colonne 3.",
                        "Pas 5 sur 7 : disque 1 de la colonne 2 à la colonne 1.",
                        "Pas 6 sur 7 : disque 2 de la colonne 2 à la colonne 3.",
                        "Pas 7 sur 7 : disque 1 de la colonne 1 à la colonne 3.",
                        "Pas à pas terminé : 7 pas sur 7.",
                    }));
  EXPECT_EQ(form.Label2->AccessibleName(), "Nombre de coup(s): 7*");
}

TEST_F(Narration, APegsDefaultActionIsItsKey) {
  // Peg 1's default action acts as key 1 and takes disc 1; peg 2's acts as key 2 and places it
  // there.
  form.AccessibleGroups.at(0).Items.at(0).DoDefault();
  form.AccessibleGroups.at(0).Items.at(1).DoDefault();
  EXPECT_EQ(board.Peg(2).count, 1);
  EXPECT_EQ(board.MoveCount(), 1);
  EXPECT_EQ(Said().back(), "Disque 1 posé sur la colonne 2. Coup 1.");
  EXPECT_EQ(board.BrokenInvariant(), "");
}

}  // namespace
