/*
 * Runs one scenario's world: a 1280x1024 virtual display, an optional window manager, a Wine DPI
 * setting for a Windows game, and the game itself. The constructor returns only once the main
 * window is found and its client origin fixed. Every later capture, pointer move and click goes
 * from client coordinates to screen ones through that origin and the scale. Waits poll every 10 ms
 * against a deadline. The destructor stops the game first, then ends its leftover processes, then
 * the window manager, and releases the display last.
 */
#include "tests/window/harness/game_session.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <iterator>
#include <stdexcept>
#include <thread>

#include "tests/window/expected_layout.h"
#include "tests/window/harness/client_origin.h"
#include "tests/window/harness/png_file.h"
#include "tests/window/harness/run_config.h"

namespace wintest {
namespace {

constexpr int ScreenWidth = 1280;
constexpr int ScreenHeight = 1024;
constexpr milliseconds PollInterval{10};
// Room around the content, so that checks just outside a control's edge can still read.
constexpr int WatchMargin = 8;

std::filesystem::path OutputFile(const std::string& name) {
  return CurrentRunConfig().outputDirectory / name;
}

// The window's corner, once something lime is drawn in it.
std::optional<Point> ShowsLime(const Image& screen, const Box& window, std::string* whyNot) {
  // Only proves something was painted; the returned origin is then the window's own top-left
  // corner, so client coordinates start at the window's edge. whyNot must point somewhere.
  if (screen.Count(window, [](Rgb c) { return c == colour::Lime; }) > 0) return window.TopLeft();
  *whyNot = "nothing lime in the window " + Describe(window);
  return std::nullopt;
}

}  // namespace

// Shared by every session in the process; it counts the Presence objects alive.
int GameSession::Presence::count = 0;
GameSession::Presence::Presence() {
  ++count;
}
GameSession::Presence::~Presence() {
  --count;
}

// A Windows game gets 60 s against 15 s for others; the same limit bounds the window manager's
// start and the search for the main window.
milliseconds StartTimeout() {
  return CurrentRunConfig().WindowsGame() ? milliseconds(60000) : milliseconds(15000);
}

GameSession::GameSession(const std::string& name, const SessionOptions& options)
    : name_(name), options_(options) {
  const RunConfig& config = CurrentRunConfig();
  // Both checks throw before any process is started, so a failed one leaves nothing running.
  if (config.gameCommand.empty()) throw std::runtime_error("no game command configured");
  if (options_.scale < 1) throw std::invalid_argument("a session's scale is from 1 up");
  std::filesystem::create_directories(config.outputDirectory);
  display_ = std::make_unique<VirtualDisplay>(
      ScreenWidth, ScreenHeight, options_.depth, OutputFile(name_ + ".xvfb.log"),
      options_.screenFile ? OutputFile(name_ + ".screen") : std::filesystem::path());
  screen_ = std::make_unique<XScreen>(display_->Name());
  if (options_.screenFile) screenFile_ = std::make_unique<ScreenFile>(display_->ScreenFilePath());
  // Set while this connection holds the server open: the server forgets its resources when
  // its last client goes.
  if (options_.xftDpi > 0)
    screen_->SetResources("Xft.dpi:\t" + std::to_string(options_.xftDpi) + "\n");
  // With managerStartsWithGame the manager is launched after the Wine DPI step, just before the
  // game, and is not waited for, so the game may map its window before the manager takes over.
  const bool managerFirst = options_.windowManager && !options_.managerStartsWithGame;
  if (managerFirst) {
    LaunchWindowManager();
    WaitForWindowManager();
  }
  // Runs Wine against this display with the requested xftDpi before the game starts; the
  // destructor resets it before looking for leftovers.
  if (config.WindowsGame()) {
    wineDpi_ = std::make_unique<WinePrefixDpi>(
        config.WineCommand(),
        std::vector<std::pair<std::string, std::string>>{{"DISPLAY", display_->Name()}},
        options_.xftDpi, OutputFile(name_ + ".wine-dpi.log"));
  }
  if (options_.windowManager && !managerFirst) LaunchWindowManager();
  // The game's output goes to <name>.game.log, which GameOutput reads back and the destructor
  // appends to.
  game_ = std::make_unique<ChildProcess>(ProcessOptions{
      .command = config.gameCommand,
      .environment = {{"DISPLAY", display_->Name()}},
      .inheritedFd = std::nullopt,
      .log = OutputFile(name_ + ".game.log"),
  });
  // Throws unless the board is found and steady, so every constructed session has mainWindow_ and
  // origin_ set.
  WaitForMainWindow();
}

GameSession::~GameSession() {
  // Stopped first, so Wine's helpers can start to wind down before leftovers are looked for.
  game_->Stop();
  // Before the leftovers are waited for: putting the prefix's DPI back runs Wine once more.
  wineDpi_.reset();
  // What the game left running (Wine's server and system processes, which wind down once its
  // last program has gone) must be gone too before the next scenario starts its game; but not
  // while another session's game (beside this one, in the same Wine prefix) still needs them.
  const auto leftovers =
      Presence::count == 1 ? EndLeftoverProcesses(LeftoverPatience) : std::vector<std::string>{};
  // The log is only written when something had to be ended.
  if (!leftovers.empty()) {
    std::ofstream log(OutputFile(name_ + ".game.log"), std::ios::app);
    log << "\n[window_tests] ended processes the game left running:\n";
    for (const std::string& process : leftovers) log << "  " << process << "\n";
  }
  // Released in reverse of creation: the manager, the screen file reader and the X connection go
  // before the display server they depend on.
  if (windowManager_) windowManager_->Stop();
  screenFile_.reset();
  screen_.reset();
  display_.reset();
  // Megabytes of pixels, worth nothing once the scenario is over.
  if (options_.screenFile) std::filesystem::remove_all(OutputFile(name_ + ".screen"));
}

// Only starts the process; the caller decides whether to wait for it to take over.
void GameSession::LaunchWindowManager() {
  // Its own empty configuration and cache folders: the system's settings, whatever the
  // developer running the tests has made of theirs.
  const std::filesystem::path home = OutputFile(name_ + ".wm");
  std::filesystem::create_directories(home);
  windowManager_ = std::make_unique<ChildProcess>(ProcessOptions{
      .command = {"openbox", "--sm-disable"},
      .environment = {{"DISPLAY", display_->Name()},
                      {"XDG_CONFIG_HOME", (home / "config").string()},
                      {"XDG_CACHE_HOME", (home / "cache").string()},
                      {"XDG_DATA_HOME", (home / "data").string()}},
      .inheritedFd = std::nullopt,
      .log = OutputFile(name_ + ".wm.log"),
  });
}

// Two stages: the screen must first report a manager, polled and failing at once if the manager
// has exited; then a window must be taken over within a fresh StartTimeout, so the whole wait can
// last up to twice that.
void GameSession::WaitForWindowManager() {
  const auto deadline = std::chrono::steady_clock::now() + StartTimeout();
  while (!screen_->WindowManagerReady()) {
    // A zero timeout only asks whether it has already ended, without blocking.
    if (const auto status = windowManager_->WaitForExit(milliseconds(0))) {
      throw std::runtime_error("the window manager ended at start (" + Describe(*status) +
                               "); see " + OutputFile(name_ + ".wm.log").string());
    }
    if (std::chrono::steady_clock::now() > deadline) {
      throw std::runtime_error("the window manager did not take over the screen in time");
    }
    std::this_thread::sleep_for(PollInterval);
  }
  if (!screen_->WindowManagerTakesWindows(StartTimeout())) {
    throw std::runtime_error("the window manager took no window over in time");
  }
}

// Polls until the titled window is viewable, the board (or any lime) is found in it, and two grabs
// match pixel for pixel with the same window bounds. whyNot holds the latest reason, reported with
// a "not-found" screenshot on timeout.
void GameSession::WaitForMainWindow() {
  const auto deadline = std::chrono::steady_clock::now() + StartTimeout();
  std::string whyNot = "no window titled " + std::string(expected::MainTitle) + " was mapped";
  std::optional<Image> previous;
  Box previousBounds;
  while (std::chrono::steady_clock::now() < deadline) {
    // A game that exits during start-up fails at once, naming its log, instead of waiting out the
    // deadline.
    if (const auto status = game_->WaitForExit(milliseconds(0))) {
      throw std::runtime_error("the game ended before showing its window (" + Describe(*status) +
                               "); see " + OutputFile(name_ + ".game.log").string());
    }
    if (const auto window = ViewableWindow(expected::MainTitle)) {
      Image screen = screen_->Grab();
      // findBoard chooses the exact peg-corner search; otherwise any lime ink will do.
      const auto origin = options_.findBoard
                              ? FindClientOrigin(screen, window->bounds, options_.scale, &whyNot)
                              : ShowsLime(screen, window->bounds, &whyNot);
      if (origin) {
        // Painted and found; done once a second look shows the same picture in the same
        // window (a window manager may still be resizing it).
        if (previous && *previous == screen && previousBounds == window->bounds) {
          mainWindow_ = *window;
          origin_ = *origin;
          return;
        }
        // A grab where the board is not found leaves the stored picture alone, so the two matching
        // grabs need only be the last two in which it was found.
        previous = std::move(screen);
        previousBounds = window->bounds;
      }
    }
    std::this_thread::sleep_for(PollInterval);
  }
  SaveScreenshot("not-found");
  throw std::runtime_error("the game's board was not found: " + whyNot);
}

// Runs the full start-up search again, with its own deadline, for when the window may have moved
// or changed.
void GameSession::Relocate() {
  WaitForMainWindow();
}

// Client (10, 4) at scale 2 with origin (100, 50) is screen (120, 58).
Point GameSession::ToScreen(Point client) const {
  return origin_ + Point{client.x * options_.scale, client.y * options_.scale};
}

// The content box, scaled and placed at the origin, then widened left and up to the window's
// corner and right and down by WatchMargin client pixels, then clipped to the screen. At scale 2
// the margin is 16 screen pixels.
Box GameSession::WatchedArea() const {
  const Box scaled{expected::Content.left * options_.scale, expected::Content.top * options_.scale,
                   expected::Content.width * options_.scale,
                   expected::Content.height * options_.scale};
  const Box content = scaled.Offset(origin_);
  const Box& window = mainWindow_.bounds;
  const int margin = WatchMargin * options_.scale;
  const int left = std::min(window.left, content.left);
  const int top = std::min(window.top, content.top);
  return Box{left, top, content.Right() + margin - left, content.Bottom() + margin - top}
      .Intersected(screen_->Bounds());
}

Frame GameSession::Capture(const Box& screenArea) {
  return Frame(screen_->Grab(screenArea), origin_, options_.scale);
}

// Walks /proc for processes whose parent is this process and sets their niceness to -10.
// setpriority's result is not checked, so without the right to raise priority nothing changes and
// the run goes on.
void GameSession::PutAheadOfOtherWork() {
  // This process's children: the display server and the game, and, adopted, what the game
  // started (Wine's server, whose every request the Windows game waits for).
  constexpr int Niceness = -10;
  const std::string self = std::to_string(getpid());
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string pid = entry.path().filename().string();
    // Only all-digit names are processes; entries such as /proc/self are passed over.
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // "pid (command) state ppid ...": the command may hold spaces and parentheses.
    std::istringstream rest(line.substr(line.rfind(')') + 1));
    std::string state, parent;
    if (rest >> state >> parent && parent == self) {
      setpriority(PRIO_PROCESS, static_cast<id_t>(std::stoi(pid)), Niceness);
    }
  }
}

// Reads the display's screen file instead of asking X, and wraps the result like a capture; throws
// logic_error when the session keeps no screen file.
Frame GameSession::ReadScreenFile(const Box& client) {
  return Frame(ScreenFileReader().Read(ScreenBox(client)), origin_, options_.scale);
}

const ScreenFile& GameSession::ScreenFileReader() const {
  if (!screenFile_) throw std::logic_error("the session was not asked to keep a screen file");
  return *screenFile_;
}

// Client {3, 2, 10, 5} at scale 2 with origin (100, 50) is {106, 54, 20, 10}.
Box GameSession::ScreenBox(const Box& client) const {
  const int scale = options_.scale;
  return {origin_.x + client.left * scale, origin_.y + client.top * scale, client.width * scale,
          client.height * scale};
}

// Captures at least once and returns the last frame even when done never held, so callers must
// check the frame themselves, as the tests do with BoardProblems.
Frame GameSession::WaitFor(const Box& screenArea, const std::function<bool(const Frame&)>& done,
                           milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  Frame frame = Capture(screenArea);
  while (!done(frame) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(PollInterval);
    frame = Capture(screenArea);
  }
  return frame;
}

// Grabs the whole screen, not only the watched area; the file is <name>.<suffix>.png, or
// <name>.png with no suffix.
void GameSession::SaveScreenshot(const std::string& suffix) {
  const std::string file = name_ + (suffix.empty() ? "" : "." + suffix) + ".png";
  WritePng(screen_->Grab(), OutputFile(file));
}

// Press and Release do not move the pointer, so a drag is MoveTo, Press, further MoveTo calls,
// then Release.
void GameSession::MoveTo(Point client) {
  screen_->MovePointer(ToScreen(client));
}

void GameSession::Press(int button) {
  screen_->ButtonDown(button);
}

void GameSession::Release(int button) {
  screen_->ButtonUp(button);
}

void GameSession::Click(Point client, int button) {
  ClickScreen(ToScreen(client), button);
}

// Move, press and release follow each other with no pause between them.
void GameSession::ClickScreen(Point screen, int button) {
  screen_->MovePointer(screen);
  screen_->ButtonDown(button);
  screen_->ButtonUp(button);
}

void GameSession::TapKey(Key key) {
  screen_->KeyDown(key);
  screen_->KeyUp(key);
}

// The first match in the order the screen lists its windows; unmapped windows of the same title
// are skipped.
std::optional<TopLevelWindow> GameSession::ViewableWindow(const std::string& title) {
  for (const TopLevelWindow& window : screen_->TopLevelWindows()) {
    if (window.viewable && window.title == title) return window;
  }
  return std::nullopt;
}

// shown picks waiting for the window to appear or to go. The result is the last lookup, so on
// timeout it shows the state that never changed; if the window is already in the wanted state, it
// returns at once.
std::optional<TopLevelWindow> GameSession::WaitForWindow(const std::string& title, bool shown,
                                                         milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  auto window = ViewableWindow(title);
  while (window.has_value() != shown && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(PollInterval);
    window = ViewableWindow(title);
  }
  return window;
}

// nullopt when the game is still running at the timeout; TearDown reads that as a game that did
// not end.
std::optional<ExitStatus> GameSession::WaitForExit(milliseconds timeout) {
  return game_->WaitForExit(timeout);
}

// Read afresh on each call, so it holds whatever the game has written so far.
std::string GameSession::GameOutput() const {
  std::ifstream log(OutputFile(name_ + ".game.log"), std::ios::binary);
  return {std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>()};
}

void GameSession::KillDisplay() {
  screen_->Abandon();
  display_->Kill();
}

}  // namespace wintest
