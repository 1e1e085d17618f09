/*
 * Drives and watches an X display for end-to-end tests over a single Xlib connection. XTest fakes
 * pointer and key input, XGetImage reads the root window into Image pixels, and window queries
 * find top-level client windows with their titles, geometry and manager states. HandleEvents
 * drains incoming events into two queues: root map notices, once ForgetMappedWindows has asked for
 * them, and damage rectangles of the one window TrackDamage follows, while WaitForEvent blocks on
 * the connection's socket until a deadline. Client messages ask the window manager to maximize a
 * window or a client to close or take focus, and the Present extension measures the refresh
 * interval.
 */
#include "tests/support/x11/x_screen.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/Xpresent.h>
#include <X11/keysym.h>
#include <poll.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <thread>
#include <utility>

namespace x11 {
namespace {

// Windows come and go while the tests look at them (a dialog closing between listing the
// windows and reading a title); such a request failing is expected, not fatal.
int IgnoreXError(Display*, XErrorEvent*) {
  // Returning 0 lets Xlib carry on instead of ending the process; the constructor installs this
  // handler for the whole process.
  return 0;
}

// The opcode is used by the event predicate; the serial is compared only after the event's data
// has been fetched.
struct PresentMatch {
  int opcode;
  std::uint32_t serial;
};

// Any complete event: its serial is only known once its data is fetched, outside the predicate.
Bool IsPresentComplete(Display*, XEvent* event, XPointer arg) {
  return event->type == GenericEvent &&
         event->xcookie.extension == reinterpret_cast<const PresentMatch*>(arg)->opcode &&
         event->xcookie.evtype == PresentCompleteNotify;
}

// The counter and the time (microseconds) of the frame asked for.
std::pair<std::uint64_t, std::uint64_t> FrameAt(Display* display, int opcode, Window window,
                                                std::uint64_t target) {
  // Shared by every call and raised before each request, so answers left from earlier requests
  // have other serials and are skipped.
  static std::uint32_t serial = 0;
  XPresentNotifyMSC(display, window, ++serial, target, 0, 0);
  PresentMatch match{opcode, serial};
  XEvent event;
  const XPresentCompleteNotifyEvent* complete = nullptr;
  for (;;) {
    // Blocks until a complete event is queued; events that do not match stay in the queue for
    // HandleEvents.
    XIfEvent(display, &event, IsPresentComplete, reinterpret_cast<XPointer>(&match));
    // An event whose data cannot be fetched is passed over.
    if (!XGetEventData(display, &event.xcookie)) continue;
    complete = static_cast<const XPresentCompleteNotifyEvent*>(event.xcookie.data);
    if (complete->serial_number == match.serial) break;
    // An answer to some other request is freed and the wait goes on.
    XFreeEventData(display, &event.xcookie);
  }
  // Copied out before the event data is freed.
  const std::pair<std::uint64_t, std::uint64_t> at{complete->msc, complete->ust};
  XFreeEventData(display, &event.xcookie);
  return at;
}

KeySym SymbolOf(Key key) {
  switch (key) {
    case Key::Return:
      return XK_Return;
    case Key::Escape:
      return XK_Escape;
    case Key::Space:
      return XK_space;
    case Key::Tab:
      return XK_Tab;
    case Key::Digit1:
      return XK_1;
    case Key::Digit2:
      return XK_2;
    case Key::Digit3:
      return XK_3;
    case Key::Keypad1:
      return XK_KP_1;
    case Key::Keypad2:
      return XK_KP_2;
    case Key::Keypad3:
      return XK_KP_3;
    case Key::NumLock:
      return XK_Num_Lock;
    case Key::F1:
      return XK_F1;
    case Key::Left:
      return XK_Left;
    case Key::Right:
      return XK_Right;
    case Key::Up:
      return XK_Up;
    case Key::Down:
      return XK_Down;
    case Key::BackSpace:
      return XK_BackSpace;
    case Key::Delete:
      return XK_Delete;
    case Key::LetterA:
      return XK_a;
    case Key::LetterQ:
      return XK_q;
    case Key::LetterX:
      return XK_x;
  }
  // Any Key value not listed yields NoSymbol.
  return NoSymbol;
}

struct XFreeDeleter {
  // For unique_ptr, so buffers from Xlib are freed by XFree on every return path.
  void operator()(void* p) const {
    if (p != nullptr) XFree(p);
  }
};

std::string TitleOf(Display* display, Window window) {
  const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // The length is counted in 32-bit units, so titles of up to 4096 bytes are read.
  if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count,
                         &after, &data) == Success &&
      data != nullptr) {
    std::unique_ptr<unsigned char, XFreeDeleter> owned(data);
    // With format 8, count is the byte length; a title of any other type falls back to WM_NAME.
    if (type == utf8 && format == 8) return {reinterpret_cast<char*>(data), count};
  }
  char* name = nullptr;
  if (XFetchName(display, window, &name) != 0 && name != nullptr) {
    std::unique_ptr<char, XFreeDeleter> owned(name);
    return name;
  }
  // A window with neither property has an empty title.
  return {};
}

bool HasProperty(Display* display, Window window, Atom property) {
  int count = 0;
  Atom* names = XListProperties(display, window, &count);
  if (names == nullptr) return false;
  std::unique_ptr<Atom, XFreeDeleter> owned(names);
  for (int i = 0; i < count; ++i) {
    if (names[i] == property) return true;
  }
  return false;
}

// The window a program made, found the way xprop and xwininfo find it: the window itself if a
// window manager has marked it with WM_STATE, else the first such window below it. Without a
// manager no window has WM_STATE, and the root's child is the program's own window.
Window ClientWindow(Display* display, Window window, Atom wmState, int depth = 0) {
  if (HasProperty(display, window, wmState)) return window;
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  // The search stops after five levels below the starting window, and also when the tree cannot be
  // read.
  if (depth > 4 || XQueryTree(display, window, &root, &parent, &children, &count) == 0) {
    return 0;
  }
  std::unique_ptr<Window, XFreeDeleter> owned(children);
  for (unsigned i = 0; i < count; ++i) {
    if (const Window client = ClientWindow(display, children[i], wmState, depth + 1)) {
      return client;
    }
  }
  return 0;
}

std::uint8_t Channel(unsigned long pixel, unsigned long mask) {
  // Scales the bits under the mask to 0..255: with mask 0xF800 the shift is 11 and max is 31, so a
  // value of 16 gives 16*255/31 = 131.
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1u) == 0) ++shift;
  const unsigned long value = (pixel & mask) >> shift;
  const unsigned long max = mask >> shift;
  return static_cast<std::uint8_t>(value * 255u / max);
}

// What each pixel value of a colour-mapped screen (8 bits, PseudoColor) shows: the entries of
// the colour map the server has installed, which is the one on the glass.
std::vector<Rgb> InstalledColours(Display* display, unsigned entries) {
  const Window root = DefaultRootWindow(display);
  int count = 0;
  Colormap* installed = XListInstalledColormaps(display, root, &count);
  // The first installed map is used, or the screen's default when the server lists none.
  const Colormap map = installed != nullptr && count > 0
                           ? installed[0]
                           : DefaultColormap(display, DefaultScreen(display));
  if (installed != nullptr) XFree(installed);
  std::vector<XColor> cells(entries);
  // Each cell asks for the colour of pixel value i, for every value the visual can hold.
  for (unsigned i = 0; i < entries; ++i) cells[i].pixel = i;
  XQueryColors(display, map, cells.data(), static_cast<int>(entries));
  std::vector<Rgb> colours;
  for (const XColor& cell : cells) {
    // XColor channels are 16 bits, of which the high byte is kept: 0xFFFF gives 255.
    colours.push_back({static_cast<std::uint8_t>(cell.red >> 8),
                       static_cast<std::uint8_t>(cell.green >> 8),
                       static_cast<std::uint8_t>(cell.blue >> 8)});
  }
  return colours;
}

}  // namespace

XScreen::XScreen(const std::string& displayName) {
  // Set before connecting, so a request on a window that has vanished does not end the test.
  XSetErrorHandler(IgnoreXError);
  display_ = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
  if (display_ == nullptr) throw std::runtime_error("cannot open display " + displayName);
  int event = 0, error = 0, major = 0, minor = 0;
  // Every input method uses XTest, so a display without it is refused at once.
  if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) {
    // Closed here because the destructor does not run when the constructor throws.
    XCloseDisplay(display_);
    throw std::runtime_error("display " + displayName + " has no XTest extension");
  }
}

XScreen::~XScreen() {
  if (display_ == nullptr) return;
  StopTracking();
  XCloseDisplay(display_);
}

void XScreen::Abandon() {
  // Its memory and socket are left behind: a few kilobytes for a test process.
  damage_ = 0;
  // With display_ null the destructor skips StopTracking and XCloseDisplay.
  display_ = nullptr;
}

Box XScreen::Bounds() const {
  const int screen = DefaultScreen(display_);
  return {0, 0, DisplayWidth(display_, screen), DisplayHeight(display_, screen)};
}

Image XScreen::Grab() const {
  return Grab(Bounds());
}

Image XScreen::Grab(const Box& wanted) const {
  // Clipped to the screen first, so a box partly off screen still gives the visible part.
  const Box area = wanted.Intersected(Bounds());
  std::vector<Rgb> pixels = Read(area);
  // Empty pixels mean an area wholly off screen or a failed read.
  if (pixels.empty()) throw std::runtime_error("cannot read the screen at " + Describe(area));
  return Image(area, std::move(pixels));
}

std::vector<Rgb> XScreen::Read(const Box& area) const {
  std::vector<Rgb> pixels;
  // Only areas lying wholly on screen are read; anything else gives no pixels.
  if (area.width <= 0 || area.height <= 0 || area != area.Intersected(Bounds())) return pixels;
  XImage* image = XGetImage(display_, DefaultRootWindow(display_), area.left, area.top,
                            static_cast<unsigned>(area.width), static_cast<unsigned>(area.height),
                            AllPlanes, ZPixmap);
  if (image == nullptr) return pixels;
  pixels.reserve(static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height));
  // Little-endian 32-bit pixels laid out as 0x00RRGGBB.
  const bool plain32 = image->bits_per_pixel == 32 && image->red_mask == 0xFF0000 &&
                       image->green_mask == 0xFF00 && image->blue_mask == 0xFF &&
                       image->byte_order == LSBFirst;
  const Visual* visual = DefaultVisual(display_, DefaultScreen(display_));
  // Visuals other than TrueColor and DirectColor are read as colour map indices.
  const bool mapped = visual->c_class != TrueColor && visual->c_class != DirectColor;
  const std::vector<Rgb> colourMap =
      mapped ? InstalledColours(display_, static_cast<unsigned>(visual->map_entries))
             : std::vector<Rgb>{};
  for (int y = 0; y < area.height; ++y) {
    for (int x = 0; x < area.width; ++x) {
      if (plain32) {
        // The common case, read directly: XGetPixel per pixel would dominate the test time.
        const auto* p = reinterpret_cast<const unsigned char*>(image->data) +
                        static_cast<std::ptrdiff_t>(y) * image->bytes_per_line + 4 * x;
        // In memory such a pixel is blue, green, red and an unused byte, so the bytes are swapped
        // into Rgb order.
        pixels.push_back({p[2], p[1], p[0]});
      } else if (mapped) {
        const unsigned long pixel = XGetPixel(image, x, y);
        // An index past the map's end becomes black.
        pixels.push_back(pixel < colourMap.size() ? colourMap[pixel] : Rgb{});
      } else {
        const unsigned long pixel = XGetPixel(image, x, y);
        pixels.push_back({Channel(pixel, image->red_mask), Channel(pixel, image->green_mask),
                          Channel(pixel, image->blue_mask)});
      }
    }
  }
  // Frees both the XImage and its pixel data.
  XDestroyImage(image);
  return pixels;
}

void XScreen::MovePointer(Point screen) {
  XTestFakeMotionEvent(display_, DefaultScreen(display_), screen.x, screen.y, CurrentTime);
  // Sync returns only once the server has handled the event, so a following Grab sees its effect.
  Sync();
}

void XScreen::ButtonDown(int button) {
  XTestFakeButtonEvent(display_, static_cast<unsigned>(button), True, CurrentTime);
  Sync();
}

void XScreen::ButtonUp(int button) {
  XTestFakeButtonEvent(display_, static_cast<unsigned>(button), False, CurrentTime);
  Sync();
}

// Move, press and release go out together and are synced once, so no round trip falls between
// press and release.
void XScreen::QuickClick(Point screen, int button) {
  XTestFakeMotionEvent(display_, DefaultScreen(display_), screen.x, screen.y, CurrentTime);
  XTestFakeButtonEvent(display_, static_cast<unsigned>(button), True, CurrentTime);
  XTestFakeButtonEvent(display_, static_cast<unsigned>(button), False, CurrentTime);
  Sync();
}

void XScreen::KeyDown(Key key) {
  const KeyCode code = XKeysymToKeycode(display_, SymbolOf(key));
  // A symbol the keyboard map lacks has keycode 0, and KeyDown refuses it.
  if (code == 0) throw std::runtime_error("the display has no key for a needed symbol");
  XTestFakeKeyEvent(display_, code, True, CurrentTime);
  Sync();
}

void XScreen::KeyUp(Key key) {
  XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, SymbolOf(key)), False, CurrentTime);
  Sync();
}

void XScreen::FocusWindow(WindowId window) {
  // Window 0 hands the focus to None.
  XSetInputFocus(display_, window == 0 ? None : window, RevertToParent, CurrentTime);
  Sync();
  // A window that takes the keyboard itself (Wine's do) waits to be told, and ignores the
  // focus alone.
  if (window != 0 && HasProtocol(window, "WM_TAKE_FOCUS")) SendProtocol(window, "WM_TAKE_FOCUS");
}

void XScreen::Sync() {
  XSync(display_, False);
}

// Only flushed, not synced: returns without waiting for the server, for sending a stream of motion
// quickly.
void XScreen::SendMotion(Point screen) {
  XTestFakeMotionEvent(display_, DefaultScreen(display_), screen.x, screen.y, CurrentTime);
  Flush();
}

void XScreen::SendButton(int button, bool down) {
  XTestFakeButtonEvent(display_, static_cast<unsigned>(button), down ? True : False, CurrentTime);
  Flush();
}

void XScreen::Flush() {
  XFlush(display_);
}

// Each child of the root is replaced by its client window when one is found; InputOnly windows and
// windows that cannot be read are left out.
std::vector<TopLevelWindow> XScreen::TopLevelWindows() const {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  std::vector<TopLevelWindow> windows;
  if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count) == 0) {
    return windows;
  }
  std::unique_ptr<Window, XFreeDeleter> owned(children);
  const Atom wmState = XInternAtom(display_, "WM_STATE", False);
  for (unsigned i = 0; i < count; ++i) {
    const Window client = ClientWindow(display_, children[i], wmState);
    const Window window = client != 0 ? client : children[i];
    XWindowAttributes attributes{};
    // A window gone since the tree was listed fails here and is skipped.
    if (XGetWindowAttributes(display_, window, &attributes) == 0) continue;
    if (attributes.c_class != InputOutput) continue;
    int x = 0, y = 0;
    Window child = 0;
    // The client's origin translated to root coordinates gives its position on screen.
    XTranslateCoordinates(display_, window, root, 0, 0, &x, &y, &child);
    windows.push_back({window, TitleOf(display_, window),
                       Box{x, y, attributes.width, attributes.height},
                       attributes.map_state == IsViewable});
  }
  return windows;
}

Box XScreen::Geometry(WindowId window) const {
  XWindowAttributes attributes{};
  // A window that cannot be read keeps the zeroed attributes, giving a zero size.
  XGetWindowAttributes(display_, window, &attributes);
  int x = 0, y = 0;
  Window child = 0;
  XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
  return {x, y, attributes.width, attributes.height};
}

void XScreen::HandleEvents() {
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    // With SubstructureNotify on the root, maps of its children arrive with the root as the event
    // window.
    if (event.type == MapNotify && event.xmap.event == DefaultRootWindow(display_)) {
      mapped_.push_back(event.xmap.window);
    } else if (damageEvent_ >= 0 && event.type == damageEvent_ + XDamageNotify) {
      const auto& notify = reinterpret_cast<const XDamageNotifyEvent&>(event);
      // Only rectangles of the tracked window are kept.
      if (notify.drawable == tracked_) {
        damaged_.push_back({notify.area.x, notify.area.y, notify.area.width, notify.area.height});
      }
    }
  }
}

bool XScreen::WaitForEvent(std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    // XPending also reads what the socket holds, so events that arrived while polling are found
    // here.
    if (XPending(display_) > 0) return true;
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) return false;
    pollfd fd{ConnectionNumber(display_), POLLIN, 0};
    // Rounded up: a zero timeout would spin until the deadline.
    poll(&fd, 1, static_cast<int>((left + 999) / 1000));
  }
}

void XScreen::ForgetMappedWindows() {
  // The root's map notices are selected on the first call only.
  if (!watchingMaps_) {
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    Sync();
    watchingMaps_ = true;
  }
  // Draining the queue first means maps already received are cleared as well, and pending damage
  // is discarded along with them.
  TakeDamage();
  mapped_.clear();
}

std::optional<WindowId> XScreen::WaitForMappedWindow(
    const std::string& title, std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    while (!mapped_.empty()) {
      // Queued maps are taken in order, and windows with other titles are dropped.
      const WindowId window = mapped_.front();
      mapped_.erase(mapped_.begin());
      // The title is read when the window is taken from the queue.
      if (TitleOf(display_, window) == title) return window;
    }
    if (!WaitForEvent(deadline)) return std::nullopt;
    HandleEvents();
  }
}

void XScreen::TrackDamage(WindowId window) {
  StopTracking();
  // The extension is queried once per connection; on failure damageEvent_ goes back to -1, so the
  // next call asks again.
  if (damageEvent_ < 0) {
    int error = 0, major = 0, minor = 0;
    if (!XDamageQueryExtension(display_, &damageEvent_, &error)) {
      damageEvent_ = -1;
      throw std::runtime_error("the X server has no DAMAGE extension");
    }
    // Version negotiation comes before the first damage object is made.
    XDamageQueryVersion(display_, &major, &minor);
  }
  tracked_ = window;
  // Raw rectangles report every drawing, each as a rectangle of its own.
  damage_ = XDamageCreate(display_, window, XDamageReportRawRectangles);
  // Synced so the damage object exists before the caller makes the window draw.
  Sync();
}

void XScreen::StopTracking() {
  if (damage_ != 0) {
    XDamageDestroy(display_, damage_);
    Sync();
  }
  damage_ = 0;
  tracked_ = 0;
  // Rectangles left from the previous window are discarded.
  damaged_.clear();
}

bool XScreen::WaitForDamage(std::chrono::steady_clock::time_point deadline) {
  // Waits for at least one rectangle beyond those already held; calling TakeDamage first sets that
  // count to zero.
  const std::size_t before = damaged_.size();
  while (damaged_.size() == before) {
    if (!WaitForEvent(deadline)) return false;
    HandleEvents();
  }
  return true;
}

std::vector<Box> XScreen::TakeDamage() {
  HandleEvents();
  std::vector<Box> taken;
  // The swap leaves damaged_ empty for the next WaitForDamage.
  taken.swap(damaged_);
  return taken;
}

void XScreen::ExposeAll(WindowId window) {
  // A zero width and height cover the whole window, and True sends Expose events, so the client
  // repaints everything.
  XClearArea(display_, window, 0, 0, 0, 0, True);
  Flush();
}

void XScreen::SetResources(const std::string& resources) {
  // Replaces the root's resource database, which clients read when they open the display.
  XChangeProperty(display_, DefaultRootWindow(display_), XA_RESOURCE_MANAGER, XA_STRING, 8,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(resources.data()),
                  static_cast<int>(resources.size()));
  Sync();
}

bool XScreen::WindowManagerReady() const {
  // The manager names a window of its own on the root, and the same window names itself.
  const Atom check = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
  const auto named = [&](Window on) -> Window {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, on, check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                           &after, &data) != Success ||
        data == nullptr) {
      return 0;
    }
    std::unique_ptr<unsigned char, XFreeDeleter> owned(data);
    // A format-32 property comes back as an array of longs, one Window here.
    return type == XA_WINDOW && format == 32 && count == 1 ? *reinterpret_cast<Window*>(data) : 0;
  };
  const Window own = named(DefaultRootWindow(display_));
  // A leftover root property naming a window that no longer names itself is not taken as a running
  // manager.
  if (own == 0 || named(own) != own) return false;
  XWindowAttributes root{};
  XGetWindowAttributes(display_, DefaultRootWindow(display_), &root);
  // Only one client at a time can select SubstructureRedirect on the root, and a window manager
  // holds it.
  return (root.all_event_masks & SubstructureRedirectMask) != 0;
}

bool XScreen::WindowManagerTakesWindows(std::chrono::milliseconds timeout) {
  // An 8x8 probe window, mapped to see whether a manager adopts it.
  const Window probe =
      XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 8, 8, 0, 0, 0);
  const Atom wmState = XInternAtom(display_, "WM_STATE", False);
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  bool taken = false;
  for (int attempt = 0; !taken && std::chrono::steady_clock::now() < deadline; ++attempt) {
    // A dropped request leaves the window unmapped; asking again sends a new one.
    if (attempt % 20 == 0) {
      XMapWindow(display_, probe);
      Sync();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    taken = HasProperty(display_, probe, wmState);
  }
  // The probe is destroyed whether or not it was taken.
  XDestroyWindow(display_, probe);
  Sync();
  return taken;
}

std::vector<std::string> XScreen::WindowStates(WindowId window) const {
  const Atom state = XInternAtom(display_, "_NET_WM_STATE", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<std::string> names;
  // Reads up to 64 state atoms.
  if (XGetWindowProperty(display_, window, state, 0, 64, False, XA_ATOM, &type, &format, &count,
                         &after, &data) != Success ||
      data == nullptr) {
    return names;
  }
  std::unique_ptr<unsigned char, XFreeDeleter> owned(data);
  const auto* atoms = reinterpret_cast<const Atom*>(data);
  for (unsigned long i = 0; i < count; ++i) {
    char* name = XGetAtomName(display_, atoms[i]);
    if (name == nullptr) continue;
    std::unique_ptr<char, XFreeDeleter> ownedName(name);
    names.emplace_back(name);
  }
  return names;
}

void XScreen::RequestMaximized(WindowId window, bool maximized) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "_NET_WM_STATE", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = maximized ? 1 : 0;  // _NET_WM_STATE_ADD or _NET_WM_STATE_REMOVE
  event.xclient.data.l[1] =
      static_cast<long>(XInternAtom(display_, "_NET_WM_STATE_MAXIMIZED_VERT", False));
  event.xclient.data.l[2] =
      static_cast<long>(XInternAtom(display_, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
  event.xclient.data.l[3] = 2;  // from a pager, acting for the user
  // Sent to the root with the redirect mask so the window manager receives it.
  XSendEvent(display_, DefaultRootWindow(display_), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  Sync();
}

bool XScreen::HasProtocol(WindowId window, const char* protocol) const {
  const Atom wanted = XInternAtom(display_, protocol, False);
  Atom* protocols = nullptr;
  int count = 0;
  // Returns 0 when the window has no WM_PROTOCOLS property.
  if (XGetWMProtocols(display_, window, &protocols, &count) == 0) return false;
  std::unique_ptr<Atom, XFreeDeleter> owned(protocols);
  for (int i = 0; i < count; ++i) {
    if (protocols[i] == wanted) return true;
  }
  return false;
}

void XScreen::SendProtocol(WindowId window, const char* protocol) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, protocol, False));
  event.xclient.data.l[1] = CurrentTime;
  // An empty event mask still delivers a ClientMessage to the client that made the window.
  XSendEvent(display_, window, False, NoEventMask, &event);
  Sync();
}

bool XScreen::AcceptsDeleteRequest(WindowId window) const {
  return HasProtocol(window, "WM_DELETE_WINDOW");
}

void XScreen::RequestClose(WindowId window) {
  SendProtocol(window, "WM_DELETE_WINDOW");
}

std::chrono::microseconds XScreen::RefreshInterval() {
  int opcode = 0, event = 0, error = 0;
  if (!XPresentQueryExtension(display_, &opcode, &event, &error)) {
    throw std::runtime_error("the X server has no Present extension to count its frames");
  }
  const Window root = DefaultRootWindow(display_);
  // Selected only for the two frames asked for below, and freed once both have been answered.
  const XID selection = XPresentSelectInput(display_, root, PresentCompleteNotifyMask);
  // A frame already past is answered at once with the current count.
  const auto [firstCount, firstTime] = FrameAt(display_, opcode, root, 0);
  // Timing 12 frames evens out jitter in single timestamps: 12 frames over 200000 microseconds
  // give 16666.
  constexpr std::uint64_t Frames = 12;
  const auto [lastCount, lastTime] = FrameAt(display_, opcode, root, firstCount + Frames);
  XPresentFreeInput(display_, root, selection);
  // A counter that does not move would divide by zero or give a negative interval, so it throws
  // instead.
  if (lastCount <= firstCount || lastTime <= firstTime) {
    throw std::runtime_error("the X server's frame counter did not advance");
  }
  return std::chrono::microseconds((lastTime - firstTime) / (lastCount - firstCount));
}

}  // namespace x11
