#pragma once

#include "forms/fltk/accessibility_node.h"

#include <functional>
#include <string>
#include <string_view>

// The game's objects served on the accessibility bus as AT-SPI objects, spoken to directly on
// the bus's socket from FLTK's loop: no GLib, ATK or bridge library is loaded for it.
namespace forms::fltk::a11y {

// Connects to the accessibility bus at `address` and registers `application` (the root of the
// game's objects) with its registry; `registered` runs each time a registry has taken it in.
// False, with nothing kept, when the bus cannot be reached.
bool ServeAtspi(const std::string& address, Node& application, std::function<void()> registered);

// The events a screen reader follows, raised by the nodes; nothing while no bus is served.
namespace events {
void Gone(const Node& node);
void ChildrenChanged(const Node& parent, bool added, std::size_t index, const Node& child);
void NameChanged(const Node& node);
void DescriptionChanged(const Node& node);
void ParentChanged(const Node& node);
void StateChanged(const Node& node, std::string_view state, bool on);
void WindowActivated(const Node& window, bool active);
void CaretMoved(const Node& text, int offset);
}  // namespace events

}  // namespace forms::fltk::a11y
