#pragma once

#include "forms/peer.h"

#include <memory>

namespace forms::fltk {

class FormWindow;

// A form realised as an FLTK window.
std::unique_ptr<FormPeer> MakeFormPeer(Form& form, bool mainWindow);

// The window of a form realised by this back end, or null.
FormWindow* WindowOf(const Form& form);

}  // namespace forms::fltk
