#pragma once

namespace forms::fltk {

// Connects to the X server named by DISPLAY and hands the connection to FLTK. Throws
// forms::Exception when there is none, before FLTK could print and exit on its own. Once
// connected, losing the server ends the program with one line on stderr and status 1.
void OpenDisplay();

// Returns once the X server has carried out every drawing request sent so far.
void WaitForServer();

}  // namespace forms::fltk
