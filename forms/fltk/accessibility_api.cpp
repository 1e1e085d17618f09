/*
 * Resolves, once, every GLib, ATK and bridge function the accessibility layer calls, into one
 * shared table, after loading the bridge library globally. A missing symbol leaves the table
 * marked as not loaded, so a later call loads and looks up everything again.
 */
#include "forms/fltk/accessibility_api.h"

#include <dlfcn.h>

#include <cstdio>

namespace forms::fltk::a11y {

namespace {

AtkApi table;
bool loaded = false;

}  // namespace

const AtkApi* LoadAtk() {
  if (loaded) return &table;
  // Global, so that the bridge's own modules and GLib see one copy of every library.
  void* bridge = dlopen("libatk-bridge-2.0.so.0", RTLD_NOW | RTLD_GLOBAL);
  if (bridge == nullptr) {
    std::fprintf(stderr, "brisaque: no accessibility: %s\n", dlerror());
    return nullptr;
  }
  bool complete = true;
// Looks each listed name up across all global libraries, and reports every missing name rather
// than stopping at the first.
#define BRISAQUE_ATK_LOAD(name)                                                    \
  table.name = reinterpret_cast<decltype(table.name)>(dlsym(RTLD_DEFAULT, #name)); \
  if (table.name == nullptr) {                                                     \
    std::fprintf(stderr, "brisaque: no accessibility: %s missing\n", #name);       \
    complete = false;                                                              \
  }
  BRISAQUE_ATK_FUNCTIONS(BRISAQUE_ATK_LOAD)
#undef BRISAQUE_ATK_LOAD
  if (!complete) return nullptr;
  loaded = true;
  return &table;
}

const AtkApi& Atk() {
  return table;
}

}  // namespace forms::fltk::a11y
