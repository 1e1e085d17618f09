#pragma once

#include "forms/win32/windows_api.h"

namespace forms::win32 {

// Waits for one message and dispatches it, letting the active window handle its dialog keys
// (Tab between controls, Enter for the default button). False when the application quits.
bool PumpOneMessage();

// From now on, mouse and keyboard messages stamped earlier than `time` (GetTickCount's clock,
// which input messages are stamped with) are dropped unseen.
void IgnoreInputMadeBefore(DWORD time);

}  // namespace forms::win32
