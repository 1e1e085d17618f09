#pragma once

namespace forms::fltk::a11y {

// Serves GLib's default main context from FLTK's event loop: its file descriptors wait in
// FLTK's own select beside the X connection, its next timeout is an FLTK timeout, and nothing
// runs while both are quiet. Called once, after the bridge is loaded.
void ServeGlibFromFltk();

}  // namespace forms::fltk::a11y
