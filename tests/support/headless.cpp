/*
 * Gives the game's forms a platform with no windows, so tests can build them and watch what they
 * ask of the screen. Each realized form gets a peer that passes repaints, accessibility changes,
 * announcements and modal shows to counters and a hook on the platform, and drops every other
 * request.
 */
#include "tests/support/headless.h"

namespace {

class HeadlessPeer : public forms::FormPeer {
 public:
  HeadlessPeer(HeadlessPlatform& platform, forms::Form& form) : platform_(platform), form_(form) {}
  void Invalidate(const forms::Rect&) override {}
  void RepaintNow() override { ++platform_.repaints; }
  void ControlAdded(forms::Control&) override {}
  void ControlRemoved(forms::Control&) override {}
  void ControlChanged(forms::Control&) override {}
  void Show() override {}
  void Hide() override {}
  void AccessibleChanged() override { ++platform_.accessibleChanges; }
  void Announce(const std::string& sentence) override { platform_.announced.push_back(sentence); }
  void ShowModal() override {
    // With no hook set, a modal show returns at once.
    if (platform_.whileModal) platform_.whileModal(form_);
  }

 private:
  HeadlessPlatform& platform_;
  forms::Form& form_;
};

}  // namespace

std::unique_ptr<forms::FormPeer> HeadlessPlatform::Realize(forms::Form& form, bool) {
  return std::make_unique<HeadlessPeer>(*this, form);
}

HeadlessGame::HeadlessGame() {
  // The board flags are globals, so each game sets them back to their start values.
  board::StepMode = false;
  board::SolutionShown = false;
  auto headless = std::make_unique<HeadlessPlatform>();
  // The raw pointer is taken before the application takes ownership, so tests can still read the
  // counters.
  platform = headless.get();
  application.Initialize(std::move(headless));
  application.CreateForm(form);
  application.CreateForm(about);
  // These globals are cleared again by the destructor.
  AboutBox = about;
  application.CreateForm(help);
  HelpBox = help;
}

HeadlessGame::~HeadlessGame() {
  AboutBox = nullptr;
  HelpBox = nullptr;
}
