#include "forms/fltk/accessibility_glib_loop.h"

#include "forms/fltk/accessibility_api.h"

#include <FL/Fl.H>
#include <poll.h>

#include <vector>

namespace forms::fltk::a11y {

namespace {

// GLib's own poll records, as its last query gave them.
std::vector<GPollFD> polled;
// What FLTK was last asked to watch, one entry per descriptor.
struct Watched {
  int fd;
  int events;
};
std::vector<Watched> watched;
gint priority = 0;
GMainContext* context = nullptr;
bool prepared = false;
bool timeoutSet = false;
// A dispatch can reach code that runs FLTK's loop; GLib must not be entered again meanwhile.
bool busy = false;

void Wake(void*);
void WakeFd(int, void*);

int FltkEvents(gushort events) {
  int result = 0;
  if ((events & (G_IO_IN | G_IO_HUP | G_IO_ERR)) != 0) result |= FL_READ;
  if ((events & G_IO_OUT) != 0) result |= FL_WRITE;
  if ((events & G_IO_PRI) != 0) result |= FL_EXCEPT;
  return result;
}

// Check and dispatch what the wait that has just ended made ready.
void Dispatch() {
  if (!prepared || busy) return;
  const AtkApi& api = Atk();
  busy = true;
  prepared = false;
  for (GPollFD& p : polled) p.revents = 0;
  if (!polled.empty()) {
    // FLTK's select said something is ready, but not for which record: ask without waiting.
    std::vector<pollfd> fds;
    fds.reserve(polled.size());
    for (const GPollFD& p : polled) fds.push_back({p.fd, static_cast<short>(p.events), 0});
    if (poll(fds.data(), fds.size(), 0) > 0) {
      for (std::size_t i = 0; i < fds.size(); ++i) {
        polled[i].revents = static_cast<gushort>(fds[i].revents);
      }
    }
  }
  if (api.g_main_context_check(context, priority, polled.data(),
                               static_cast<gint>(polled.size()))) {
    api.g_main_context_dispatch(context);
  }
  busy = false;
}

void Watch(const std::vector<Watched>& wanted) {
  for (const Watched& w : watched) {
    bool kept = false;
    for (const Watched& n : wanted) kept = kept || (n.fd == w.fd && n.events == w.events);
    if (!kept) Fl::remove_fd(w.fd);
  }
  for (const Watched& n : wanted) {
    bool had = false;
    for (const Watched& w : watched) had = had || (n.fd == w.fd && n.events == w.events);
    if (!had) Fl::add_fd(n.fd, n.events, WakeFd, nullptr);
  }
  watched = wanted;
}

// Before FLTK waits: finish the last round, then prepare the next and hand its descriptors
// and timeout to FLTK.
void Prepare(void*) {
  if (busy) return;
  Dispatch();
  const AtkApi& api = Atk();
  // Sources ready at once are dispatched now; a few rounds at most, so a source that is always
  // ready cannot hold the game.
  for (int round = 0; round < 4; ++round) {
    const bool ready = api.g_main_context_prepare(context, &priority) != 0;
    gint timeout = -1;
    gint n = static_cast<gint>(polled.size());
    for (;;) {
      n = api.g_main_context_query(context, priority, &timeout, polled.data(),
                                   static_cast<gint>(polled.size()));
      if (n <= static_cast<gint>(polled.size())) break;
      polled.resize(static_cast<std::size_t>(n));
    }
    polled.resize(static_cast<std::size_t>(n));
    prepared = true;
    if (ready) timeout = 0;
    if (timeout == 0) {
      Dispatch();
      continue;
    }
    std::vector<Watched> wanted;
    for (const GPollFD& p : polled) {
      const int events = FltkEvents(p.events);
      if (events == 0) continue;
      bool merged = false;
      for (Watched& w : wanted) {
        if (w.fd == p.fd) {
          w.events |= events;
          merged = true;
        }
      }
      if (!merged) wanted.push_back({p.fd, events});
    }
    Watch(wanted);
    if (timeoutSet) Fl::remove_timeout(Wake);
    timeoutSet = timeout > 0;
    if (timeoutSet) Fl::add_timeout(timeout / 1000.0, Wake);
    return;
  }
  // Still ready after those rounds: come back at once, after FLTK's own events.
  if (timeoutSet) Fl::remove_timeout(Wake);
  timeoutSet = true;
  Fl::add_timeout(0.0, Wake);
}

void Wake(void*) {
  timeoutSet = false;
  Dispatch();
}

void WakeFd(int, void*) {
  Dispatch();
}

}  // namespace

void ServeGlibFromFltk() {
  static bool serving = false;
  if (serving) return;
  serving = true;
  context = Atk().g_main_context_default();
  Atk().g_main_context_acquire(context);
  Fl::add_check(Prepare);
  Prepare(nullptr);
}

}  // namespace forms::fltk::a11y
