#pragma once

// The real-window tests' names for what they share with the benchmarks' probe: the screen, its
// pixels and the processes they start (tests/support/x11).
#include "tests/support/x11/child_process.h"
#include "tests/support/x11/image.h"
#include "tests/support/x11/x_screen.h"

namespace wintest {

using x11::Box;
using x11::Image;
using x11::Point;
using x11::Rgb;
namespace colour = x11::colour;
using x11::DifferenceBounds;
using x11::DifferingPixels;

using x11::Key;
using x11::TopLevelWindow;
using x11::WindowId;
using x11::XScreen;

using x11::AdoptOrphans;
using x11::ChildProcess;
using x11::EndLeftoverProcesses;
using x11::ExitStatus;
using x11::ProcessOptions;

using x11::Describe;

}  // namespace wintest
