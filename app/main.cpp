#include "app/about_box.h"
#include "app/help_box.h"
#include "board/form1.h"
#include "forms/application.h"
#include "forms/exception.h"
#include "resources/main_window_layout.h"

TForm1* Form1 = nullptr;

int main() {
  forms::Application Application;
  try {
    Application.Initialize(layout::main_window::Window.normalBounds);
    Application.CreateForm(Form1);
    Application.CreateForm(AboutBox);
    Application.CreateForm(HelpBox);
    Application.Run();
  } catch (const forms::Exception& e) {
    Application.ShowException(e);
    // The game never came up: say so to whoever started it, not "all went well".
    return 1;
  }
  return 0;
}
