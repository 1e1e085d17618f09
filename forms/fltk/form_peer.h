#pragma once

#include "forms/peer.h"

#include <memory>

namespace forms::fltk {

// A form realised as an FLTK window.
std::unique_ptr<FormPeer> MakeFormPeer(Form& form, bool mainWindow);

}  // namespace forms::fltk
