#pragma once

namespace forms::fltk {

// Gives FLTK its default global options before any widget asks for them.
void PresetOptions();

}  // namespace forms::fltk
