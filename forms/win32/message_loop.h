#pragma once

namespace forms::win32 {

// Waits for one message and dispatches it, letting the active window handle its dialog keys
// (Tab between controls, Enter for the default button). False when the application quits.
bool PumpOneMessage();

}  // namespace forms::win32
