#include "tests/window/harness/game_session.h"

#include <algorithm>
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

}  // namespace

GameSession::GameSession(const std::string& name) : name_(name) {
  const RunConfig& config = CurrentRunConfig();
  if (config.gameCommand.empty()) throw std::runtime_error("no game command configured");
  std::filesystem::create_directories(config.outputDirectory);
  display_ =
      std::make_unique<VirtualDisplay>(ScreenWidth, ScreenHeight, OutputFile(name_ + ".xvfb.log"));
  screen_ = std::make_unique<XScreen>(display_->Name());
  game_ = std::make_unique<ChildProcess>(ProcessOptions{
      .command = config.gameCommand,
      .environment = {{"DISPLAY", display_->Name()}},
      .inheritedFd = std::nullopt,
      .log = OutputFile(name_ + ".game.log"),
  });
  WaitForMainWindow();
}

GameSession::~GameSession() {
  game_->Stop();
  screen_.reset();
  display_.reset();
}

void GameSession::WaitForMainWindow() {
  const auto deadline = std::chrono::steady_clock::now() + StartTimeout;
  std::string whyNot = "no window titled " + std::string(expected::MainTitle) + " was mapped";
  std::optional<Image> previous;
  while (std::chrono::steady_clock::now() < deadline) {
    if (const auto status = game_->WaitForExit(milliseconds(0))) {
      throw std::runtime_error("the game ended before showing its window (" + Describe(*status) +
                               "); see " + OutputFile(name_ + ".game.log").string());
    }
    if (const auto window = ViewableWindow(expected::MainTitle)) {
      Image screen = screen_->Grab();
      if (const auto origin = FindClientOrigin(screen, window->bounds, &whyNot)) {
        // Painted and found; done once a second look shows the same picture.
        if (previous && *previous == screen) {
          mainWindow_ = *window;
          origin_ = *origin;
          return;
        }
        previous = std::move(screen);
      }
    }
    std::this_thread::sleep_for(PollInterval);
  }
  SaveScreenshot("not-started");
  throw std::runtime_error("the game's board did not appear: " + whyNot);
}

Box GameSession::WatchedArea() const {
  const Box content = expected::Content.Offset(origin_);
  const Box& window = mainWindow_.bounds;
  const int left = std::min(window.left, content.left);
  const int top = std::min(window.top, content.top);
  return Box{left, top, content.Right() + WatchMargin - left, content.Bottom() + WatchMargin - top}
      .Intersected(screen_->Bounds());
}

Frame GameSession::Capture(const Box& screenArea) {
  return Frame(screen_->Grab(screenArea), origin_);
}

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

void GameSession::SaveScreenshot(const std::string& suffix) {
  const std::string file = name_ + (suffix.empty() ? "" : "." + suffix) + ".png";
  WritePng(screen_->Grab(), OutputFile(file));
}

void GameSession::MoveTo(Point client) {
  screen_->MovePointer(client + origin_);
}

void GameSession::Press(int button) {
  screen_->ButtonDown(button);
}

void GameSession::Release(int button) {
  screen_->ButtonUp(button);
}

void GameSession::Click(Point client, int button) {
  ClickScreen(client + origin_, button);
}

void GameSession::ClickScreen(Point screen, int button) {
  screen_->MovePointer(screen);
  screen_->ButtonDown(button);
  screen_->ButtonUp(button);
}

void GameSession::TapKey(Key key) {
  screen_->KeyDown(key);
  screen_->KeyUp(key);
}

std::optional<TopLevelWindow> GameSession::ViewableWindow(const std::string& title) {
  for (const TopLevelWindow& window : screen_->TopLevelWindows()) {
    if (window.viewable && window.title == title) return window;
  }
  return std::nullopt;
}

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

std::optional<ExitStatus> GameSession::WaitForExit(milliseconds timeout) {
  return game_->WaitForExit(timeout);
}

}  // namespace wintest
