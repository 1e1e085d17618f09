#pragma once

// The parts of GLib, ATK and the AT-SPI bridge the accessibility layer calls, found at run time:
// the game links none of them, so a player without a screen reader neither loads nor maps them.
// Only the headers' declarations are used here, never their macros that call functions.

#include <atk-bridge.h>
#include <atk/atk.h>
#include <glib-object.h>
#include <glib.h>

namespace forms::fltk::a11y {

#define BRISAQUE_ATK_FUNCTIONS(F)   \
  F(g_free)                         \
  F(g_strdup)                       \
  F(g_malloc)                       \
  F(g_slist_prepend)                \
  F(g_strndup)                      \
  F(g_main_context_default)         \
  F(g_main_context_acquire)         \
  F(g_main_context_prepare)         \
  F(g_main_context_query)           \
  F(g_main_context_check)           \
  F(g_main_context_dispatch)        \
  F(g_type_register_static)         \
  F(g_type_add_interface_static)    \
  F(g_type_class_peek_parent)       \
  F(g_type_class_ref)               \
  F(g_object_new)                   \
  F(g_object_ref)                   \
  F(g_object_unref)                 \
  F(g_object_notify)                \
  F(g_signal_emit_by_name)          \
  F(g_signal_lookup)                \
  F(g_signal_add_emission_hook)     \
  F(g_signal_remove_emission_hook)  \
  F(g_type_from_name)               \
  F(g_type_fundamental)             \
  F(g_type_default_interface_ref)   \
  F(g_strsplit)                     \
  F(g_strfreev)                     \
  F(atk_object_get_type)            \
  F(atk_util_get_type)              \
  F(atk_component_get_type)         \
  F(atk_action_get_type)            \
  F(atk_text_get_type)              \
  F(atk_window_get_type)            \
  F(atk_object_initialize)          \
  F(atk_object_set_name)            \
  F(atk_object_set_description)     \
  F(atk_object_set_role)            \
  F(atk_object_set_parent)          \
  F(atk_object_notify_state_change) \
  F(atk_state_set_new)              \
  F(atk_state_set_add_state)        \
  F(atk_bridge_adaptor_init)

struct AtkApi {
#define BRISAQUE_ATK_MEMBER(name) decltype(&::name) name = nullptr;
  BRISAQUE_ATK_FUNCTIONS(BRISAQUE_ATK_MEMBER)
#undef BRISAQUE_ATK_MEMBER
};

// Loads the bridge and what it links with; null, with a line on standard error, when they are
// missing. Loaded once, never unloaded: GLib types cannot be.
const AtkApi* LoadAtk();
// The table once loaded.
const AtkApi& Atk();

}  // namespace forms::fltk::a11y
