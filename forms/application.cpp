#include "forms/application.h"

#include <cstdio>
#include <utility>

#include "forms/exception.h"
#include "forms/key_repeats.h"

namespace forms {

namespace {
Application* current = nullptr;
}

Application::Application() {
  current = this;
  // Nothing is known of keys pressed before the program's first window had the keyboard.
  TheKeyboard().Forget();
}

Application::Application(Application& from, KeepTag)
    : platform_(std::move(from.platform_)),
      forms_(std::move(from.forms_)),
      mainForm_(from.mainForm_) {
  from.mainForm_ = nullptr;
  current = this;
}

Application::~Application() {
  if (platform_ && platform_->OutlivesMain()) {
    // The object main made goes with main, but the program does not: what it holds moves to an
    // application that is never destroyed, as the program's forms never are.
    new Application(*this, KeepTag{});
    return;
  }
  // Forms go in reverse order of creation, as their owner releases them.
  while (!forms_.empty()) forms_.pop_back();
  if (current == this) current = nullptr;
}

Application* Application::Current() {
  return current;
}

void Application::Initialize(std::unique_ptr<Platform> platform) {
  platform_ = std::move(platform);
}

void Application::Adopt(std::unique_ptr<Form> form) {
  form->DoCreate();
  // The first form made is the main one.
  const bool mainForm = mainForm_ == nullptr;
  if (platform_) form->AttachPeer(platform_->Realize(*form, mainForm));
  if (mainForm) mainForm_ = form.get();
  forms_.push_back(std::move(form));
}

void Application::Run() {
  if (platform_ && mainForm_ != nullptr) platform_->Run(*mainForm_);
}

std::string Application::ErrorTitle() const {
  // The error box speaks for the program, which the player knows by its main window's title.
  return mainForm_ != nullptr && !mainForm_->Caption.empty() ? mainForm_->Caption : "Erreur";
}

void Application::ShowException(const std::exception& e) {
  if (platform_) {
    platform_->ShowError(ErrorTitle(), e.what());
  } else {
    std::fprintf(stderr, "%s\n", e.what());
  }
}

void RunGuarded(FunctionRef<void()> handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    if (current != nullptr) {
      current->ShowException(e);
    } else {
      std::fprintf(stderr, "%s\n", e.what());
    }
  } catch (...) {
    const Exception unknown("Erreur inconnue");
    if (current != nullptr) current->ShowException(unknown);
  }
}

}  // namespace forms
