#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/about_box.h"
#include "app/help_box.h"
#include "board/board_constants.h"
#include "board/form1.h"
#include "forms/application.h"
#include "forms/peer.h"

// A platform without windows: it counts the synchronous repaints and lets a test act while a
// form is shown modally.
class HeadlessPlatform : public forms::Platform {
 public:
  int repaints = 0;
  int errorsShown = 0;
  // What the forms asked screen readers to say, in order, and how often they said that what a
  // reader reads had changed.
  std::vector<std::string> announced;
  int accessibleChanges = 0;
  // Runs while a form is shown modally, standing in for the player.
  std::function<void(forms::Form&)> whileModal;

  std::unique_ptr<forms::FormPeer> Realize(forms::Form& form, bool mainForm) override;
  void Run(forms::Form&) override {}
  void ShowError(const std::string& title, const std::string&) override {
    ++errorsShown;
    lastErrorTitle = title;
  }
  std::string lastErrorTitle;
};

// The game's two forms as the entry point creates them, on the headless platform, with the
// board's flags as at program start.
struct HeadlessGame {
  HeadlessGame();
  ~HeadlessGame();

  forms::Application application;
  HeadlessPlatform* platform = nullptr;
  TForm1* form = nullptr;
  TAboutBox* about = nullptr;
  THelpBox* help = nullptr;
};
