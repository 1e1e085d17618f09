#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/form.h"
#include "forms/function_ref.h"
#include "forms/peer.h"

namespace forms {

// The program's one application object: it realises forms on the platform, runs the event
// loop and shows errors.
class Application {
 public:
  Application();
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Starts on the back end the program is linked with, at a display scale at which the main
  // window, laid out with `mainWindowBounds` (its normal bounds, in logical pixels), fits on
  // the screen.
  void Initialize(const Rect& mainWindowBounds);
  void Initialize(std::unique_ptr<Platform> platform);

  // Creates a form of class T, stores it in `reference` and runs its OnCreate. The first form
  // created becomes the main form.
  template <class T>
  void CreateForm(T*& reference) {
    auto form = std::make_unique<T>();
    reference = form.get();
    try {
      Adopt(std::move(form));
    } catch (...) {
      reference = nullptr;
      throw;
    }
  }

  Form* MainForm() const { return mainForm_; }
  // Handles events until the main form is closed.
  void Run();
  void ShowException(const std::exception& e);
  // The title of the error box.
  std::string ErrorTitle() const;

  // The live application object, if any.
  static Application* Current();

 private:
  void Adopt(std::unique_ptr<Form> form);
  // Takes over what `from` holds and becomes the live application.
  struct KeepTag {};
  Application(Application& from, KeepTag);

  std::unique_ptr<Platform> platform_;
  std::vector<std::unique_ptr<Form>> forms_;
  Form* mainForm_ = nullptr;
};

// Runs an event handler the way the event loop does: an exception that escapes it is shown
// in the error box and the program goes on.
void RunGuarded(FunctionRef<void()> handler);

}  // namespace forms
