// Kept apart so that programs which bring their own platform (the tests) need no back end.
#include "forms/application.h"

namespace forms {

void Application::Initialize(const Rect& mainWindowBounds) {
  Initialize(MakeDefaultPlatform(mainWindowBounds));
}

}  // namespace forms
