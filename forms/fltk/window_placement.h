#pragma once

namespace forms {
class Form;
}

namespace forms::fltk {

class FormWindow;

// Shows a window where its form asks: centred on the screen, at its designed bounds, or, the
// first time, maximized.
void ShowPlaced(FormWindow& window, const Form& form, bool firstTime);

}  // namespace forms::fltk
