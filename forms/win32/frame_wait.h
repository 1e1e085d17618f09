#pragma once

#include "forms/win32/windows_api.h"

namespace forms::win32 {

// Returns once the display has refreshed after what was painted in the window, so that it
// stays on the screen for at least a frame; never later than LongestFrameWait. Sleeps
// meanwhile, and handles no message: input that comes meanwhile waits in the queue.
void WaitForNextFrame(HWND window);
// Looks up what the waits need, if not yet done: called before the painting that the first
// wait follows, so that the lookup does not hold the first board of a replay on the screen
// longer than the others.
void PrepareFrameWait(HWND window);

}  // namespace forms::win32
