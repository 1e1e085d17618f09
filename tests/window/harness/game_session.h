#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "tests/window/harness/frame.h"
#include "tests/window/harness/screen_file.h"
#include "tests/window/harness/virtual_display.h"
#include "tests/window/harness/wine_dpi.h"
#include "tests/window/harness/x11_harness.h"

namespace wintest {

using std::chrono::milliseconds;

// How long the game may take to show a change; generous so a loaded CI machine does not fail
// a scenario that is merely slow. Waits end as soon as the change is on the screen.
inline constexpr milliseconds ChangeTimeout{5000};
// Until the first paint; Wine also starts its server and system processes first, and makes
// its prefix when it has none yet.
milliseconds StartTimeout();
// How long what the game leaves running when it ends (Wine's server and its system processes)
// may take to end on its own before the session ends it.
inline constexpr milliseconds LeftoverPatience{10000};

// How the private display is set up before the game starts.
struct SessionOptions {
  // The desktop's scaling, as the Xft.dpi resource; 0 leaves the server without resources.
  // For the Windows game the same DPI goes to Wine's registry, LogPixels, where Windows
  // programs read it (see WinePrefixDpi).
  int xftDpi = 0;
  // Screen pixels per client pixel that the scenario expects the game to show.
  int scale = 1;
  // Runs a window manager (openbox) that reparents, decorates and maximizes windows.
  bool windowManager = false;
  // Starts the window manager and the game at the same moment, as a session's autostart does,
  // rather than the game once the manager has taken over the screen.
  bool managerStartsWithGame = false;
  // Finds the board's client origin on the screen, which needs the scale above to be the
  // game's. Without it the session only waits for the window to show something lime and stay
  // still, and the client origin is the window's corner.
  bool findBoard = true;
  // Keeps the server's screen in a file, which the scenario reads without asking the server
  // (ScreenFile): for watching every frame of a quick succession of them.
  bool screenFile = false;
  // The screen's bits per pixel: 24 (TrueColor), 16 (TrueColor, 5-6-5) or 8 (PseudoColor, a
  // shared map of 256 colours).
  int depth = 24;
};

// One run of the game on its own private display: started, found on the screen, driven with
// real pointer and keyboard input, looked at, and ended. Positions given in client pixels are
// scaled to the screen by the session's scale.
class GameSession {
 public:
  // `name` labels the screenshots and logs this session leaves in the output directory.
  explicit GameSession(const std::string& name, const SessionOptions& options = {});
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  Point ClientOrigin() const { return origin_; }
  int Scale() const { return options_.scale; }
  const TopLevelWindow& MainWindow() const { return mainWindow_; }
  XScreen& Screen() { return *screen_; }
  // Finds the main window and the client origin on the screen again, after something moved
  // them (the window manager, a scroll bar). Throws if the board cannot be found.
  void Relocate();

  // The main window's content and menu bar: reading the whole screen is many times slower, and
  // the waits below read it over and over.
  Box WatchedArea() const;
  Frame Capture() { return Capture(WatchedArea()); }
  Frame Capture(const Box& screenArea);
  // Captures until `done` holds or the timeout passes, and returns the last capture: the
  // caller checks that one, so a timeout shows up as a readable mismatch.
  Frame WaitFor(const std::function<bool(const Frame&)>& done,
                milliseconds timeout = ChangeTimeout) {
    return WaitFor(WatchedArea(), done, timeout);
  }
  Frame WaitFor(const Box& screenArea, const std::function<bool(const Frame&)>& done,
                milliseconds timeout = ChangeTimeout);
  void SaveScreenshot(const std::string& suffix = "");
  // A capture read from the server's screen file (the session must have asked for one): a
  // client box, read in no time and without a request to the server.
  Frame ReadScreenFile(const Box& client);
  const ScreenFile& ScreenFileReader() const;
  // The screen pixels of a client box.
  Box ScreenBox(const Box& client) const;

  void MoveTo(Point client);
  void Press(int button = 1);
  void Release(int button = 1);
  void Click(Point client, int button = 1);
  void ClickScreen(Point screen, int button = 1);
  void TapKey(Key key);

  std::optional<TopLevelWindow> ViewableWindow(const std::string& title);
  // Waits for a window with this title to be mapped, or to be gone (`shown` false).
  std::optional<TopLevelWindow> WaitForWindow(const std::string& title, bool shown = true,
                                              milliseconds timeout = ChangeTimeout);

  // Puts the game, what it started and the display server (their main threads) ahead of the
  // other work of the machine, where the system lets this process (as root it may): for
  // scenarios that time what the game shows against the display's frames, which unrelated
  // work on a busy machine should not decide.
  void PutAheadOfOtherWork();

  std::optional<ExitStatus> WaitForExit(milliseconds timeout);
  bool GameRunning() { return game_->Running(); }
  void SignalGame(int signal) { game_->Signal(signal); }
  // The process the game command started: the game itself for the Linux build, Wine's
  // launcher for the Windows one.
  pid_t GamePid() const { return game_->Pid(); }
  // Everything the game has written to stdout and stderr so far.
  std::string GameOutput() const;
  // Kills the display server under the game, as a crash or a lost remote connection would.
  // Nothing that reads the screen or sends input may be called after.
  void KillDisplay();

 private:
  void LaunchWindowManager();
  void WaitForWindowManager();
  void WaitForMainWindow();
  Point ToScreen(Point client) const;

  // Counts the sessions alive in this process, for the one ending last.
  struct Presence {
    Presence();
    ~Presence();
    Presence(const Presence&) = delete;
    Presence& operator=(const Presence&) = delete;
    static int count;
  };

  Presence presence_;
  std::string name_;
  SessionOptions options_;
  std::unique_ptr<VirtualDisplay> display_;
  std::unique_ptr<XScreen> screen_;
  std::unique_ptr<ScreenFile> screenFile_;
  std::unique_ptr<ChildProcess> windowManager_;
  // Ends after the game, which has read it by then.
  std::unique_ptr<WinePrefixDpi> wineDpi_;
  std::unique_ptr<ChildProcess> game_;
  TopLevelWindow mainWindow_;
  Point origin_;
};

}  // namespace wintest
