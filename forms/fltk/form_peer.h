#pragma once

#include "forms/peer.h"

#include <memory>

namespace forms::fltk {

// A form realised as an FLTK window at the display scale.
std::unique_ptr<FormPeer> MakeFormPeer(Form& form, bool mainWindow, double scale);

}  // namespace forms::fltk
