// A screen reader's view of the Windows game, from another process: finds the window by its
// title, reads the accessible objects the game serves (the board, its pegs, the counter, the
// buttons, the rules), listens to the events it raises, and plays through the pegs' default
// actions. One run does one job, named by its argument:
//   play            checks the tree, goes down to three discs and wins in seven moves
//   die MOVES       resets, plays MOVES moves, lifts the next disc and dies without letting go
//   resume MOVES    finds that board (disc in hand) and wins from there
//   flood           floods the game with requests and default actions from several threads,
//                   checks no move was lost, then wins; and closes the game
// Prints what it finds and "FAIL: ..." for each mismatch; exit status 1 if any.
#include <windows.h>

#include <oleacc.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

int failures = 0;

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                      nullptr, nullptr);
  return out;
}

// Says what the probe does next, so a log shows where a run got stuck.
void Step(const char* what) {
  std::printf("-- %s\n", what);
  std::fflush(stdout);
}

void Check(bool ok, const std::string& what) {
  if (ok) return;
  ++failures;
  std::printf("FAIL: %s\n", what.c_str());
  std::fflush(stdout);
}

void Expect(const std::wstring& seen, const std::wstring& wanted, const std::string& what) {
  Check(seen == wanted, what + ": \"" + Utf8(seen) + "\", expected \"" + Utf8(wanted) + "\"");
}

bool UnderWine() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

VARIANT Child(LONG id) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = id;
  return v;
}

// One object or simple element as a reader holds it.
struct Element {
  IAccessible* object = nullptr;
  LONG id = CHILDID_SELF;

  std::wstring Text(HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*)) const {
    BSTR text = nullptr;
    if (object == nullptr || FAILED((object->*get)(Child(id), &text)) || text == nullptr) return {};
    std::wstring out(text, SysStringLen(text));
    SysFreeString(text);
    return out;
  }
  std::wstring Name() const { return Text(&IAccessible::get_accName); }
  std::wstring Description() const { return Text(&IAccessible::get_accDescription); }
  std::wstring Value() const { return Text(&IAccessible::get_accValue); }
  std::wstring DefaultAction() const { return Text(&IAccessible::get_accDefaultAction); }
  LONG Number(HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, VARIANT*)) const {
    VARIANT out;
    VariantInit(&out);
    if (object == nullptr || FAILED((object->*get)(Child(id), &out)) || out.vt != VT_I4) return -1;
    return out.lVal;
  }
  LONG Role() const { return Number(&IAccessible::get_accRole); }
  LONG State() const { return Number(&IAccessible::get_accState); }
  RECT Location() const {
    LONG x = 0, y = 0, w = 0, h = 0;
    if (object != nullptr) object->accLocation(&x, &y, &w, &h, Child(id));
    return {x, y, x + w, y + h};
  }
  HRESULT DoDefault() const { return object->accDoDefaultAction(Child(id)); }
};

// The children as a reader lists them (AccessibleChildren); the objects are kept for the run.
std::vector<Element> Children(IAccessible* parent) {
  LONG count = 0;
  parent->get_accChildCount(&count);
  std::vector<VARIANT> found(static_cast<std::size_t>(count > 0 ? count : 0));
  LONG obtained = 0;
  if (count > 0) AccessibleChildren(parent, 0, count, found.data(), &obtained);
  std::vector<Element> children;
  for (LONG n = 0; n < obtained; ++n) {
    VARIANT& v = found[static_cast<std::size_t>(n)];
    if (v.vt == VT_DISPATCH && v.pdispVal != nullptr) {
      IAccessible* object = nullptr;
      v.pdispVal->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&object));
      v.pdispVal->Release();
      if (object != nullptr) children.push_back({object, CHILDID_SELF});
    } else if (v.vt == VT_I4) {
      parent->AddRef();
      children.push_back({parent, v.lVal});
    }
  }
  return children;
}

// Takes the messages that bring the game's events until `done` holds or the time is up.
bool PumpUntil(const std::function<bool()>& done, int milliseconds = 5000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (!done()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left.count()), QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
  return true;
}

// The events the game raised, with the names their objects had when they were taken.
struct Event {
  DWORD event;
  LONG object;
  LONG child;
  std::wstring name;
};
std::vector<Event> events;

void CALLBACK TakeEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD,
                        DWORD) {
  if (event != EVENT_OBJECT_NAMECHANGE && event != EVENT_SYSTEM_ALERT &&
      event != EVENT_OBJECT_SHOW && event != EVENT_OBJECT_REORDER) {
    return;
  }
  Event taken{event, object, child, {}};
  IAccessible* source = nullptr;
  VARIANT id;
  VariantInit(&id);
  if (SUCCEEDED(AccessibleObjectFromEvent(window, static_cast<DWORD>(object),
                                          static_cast<DWORD>(child), &source, &id)) &&
      source != nullptr) {
    taken.name = Element{source, id.vt == VT_I4 ? id.lVal : CHILDID_SELF}.Name();
    source->Release();
  }
  events.push_back(std::move(taken));
}

bool SeenEvent(DWORD event, const std::wstring& name) {
  for (const Event& e : events) {
    if (e.event == event && e.name == name) return true;
  }
  return false;
}

// The board as the probe expects it: discs bottom first, 1 the smallest.
struct Model {
  std::vector<std::vector<int>> pegs{{}, {}, {}};
  int lifted = -1;  // the peg whose top disc is in hand
  int moves = 0;

  void Reset(int discs) {
    pegs = {{}, {}, {}};
    for (int d = discs; d >= 1; --d) pegs[0].push_back(d);
    lifted = -1;
    moves = 0;
  }
  std::wstring PegName(int peg) const {
    const auto& discs = pegs[static_cast<std::size_t>(peg)];
    std::wstring name = L"colonne " + std::to_wstring(peg + 1) + L" : ";
    if (discs.empty()) return name + L"vide";
    name += discs.size() == 1 ? L"disque " : L"disques ";
    for (std::size_t n = 0; n < discs.size(); ++n) {
      name += (n > 0 ? L", " : L"") + std::to_wstring(discs[n]);
    }
    if (lifted == peg) name += L", disque " + std::to_wstring(discs.back()) + L" soulevé";
    return name;
  }
  std::wstring Counter() const { return L"Nombre de coup(s): " + std::to_wstring(moves); }
  // A peg's default action; returns the sentence it should make.
  std::wstring Press(int peg) {
    const std::wstring to = std::to_wstring(peg + 1);
    if (lifted < 0) {
      lifted = peg;
      return L"Disque " + std::to_wstring(pegs[static_cast<std::size_t>(peg)].back()) +
             L" soulevé de la colonne " + to + L".";
    }
    const int disc = pegs[static_cast<std::size_t>(lifted)].back();
    const int from = lifted;
    lifted = -1;
    ++moves;
    const std::wstring count = L". Coup " + std::to_wstring(moves) + L".";
    if (from == peg)
      return L"Disque " + std::to_wstring(disc) + L" remis sur la colonne " + to + count;
    pegs[static_cast<std::size_t>(from)].pop_back();
    pegs[static_cast<std::size_t>(peg)].push_back(disc);
    return L"Disque " + std::to_wstring(disc) + L" posé sur la colonne " + to + count;
  }
};

constexpr int Solution[7][2] = {{0, 2}, {0, 1}, {2, 1}, {0, 2}, {1, 0}, {1, 2}, {0, 2}};
const std::wstring WinText = L"GAGNE!!!!!####";
const std::wstring CounterPrefix = L"Nombre de coup(s):";

// The game's window and its objects as the probe found them.
struct Game {
  HWND window = nullptr;
  IAccessible* client = nullptr;
  IAccessible* board = nullptr;
  std::vector<Element> pegs;

  std::vector<Element> Texts() const {
    std::vector<Element> texts;
    for (const Element& e : Children(client)) {
      if (e.Role() == ROLE_SYSTEM_STATICTEXT) texts.push_back(e);
    }
    return texts;
  }
  std::wstring CounterName() const {
    for (const Element& e : Texts()) {
      if (e.Name().rfind(CounterPrefix, 0) == 0) return e.Name();
    }
    return {};
  }
  bool ShowsWin() const {
    for (const Element& e : Texts()) {
      if (e.Name() == WinText) return true;
    }
    return false;
  }
  // A native child (button, rules) by its accessible name, as the object of its client area.
  Element Control(const std::wstring& name) const {
    for (const Element& e : Children(client)) {
      HWND handle = nullptr;
      if (e.id != CHILDID_SELF || FAILED(WindowFromAccessibleObject(e.object, &handle))) continue;
      IAccessible* object = nullptr;
      if (FAILED(AccessibleObjectFromWindow(handle, OBJID_CLIENT, IID_IAccessible,
                                            reinterpret_cast<void**>(&object)))) {
        continue;
      }
      Element control{object, CHILDID_SELF};
      if (control.Name() == name) return control;
    }
    return {};
  }
  void Press(const std::wstring& button) const {
    const Element control = Control(button);
    Check(control.object != nullptr, "a button named " + Utf8(button));
    if (control.object == nullptr) return;
    if (SUCCEEDED(control.DoDefault())) return;
    // Wine's button objects have no default action: a click, as a mouse would give it.
    HWND handle = nullptr;
    WindowFromAccessibleObject(control.object, &handle);
    SendMessageW(handle, BM_CLICK, 0, 0);
  }
  void CheckBoard(const Model& model, const std::string& when) const {
    for (int p = 0; p < 3; ++p) {
      Expect(pegs[static_cast<std::size_t>(p)].Name(), model.PegName(p),
             when + ", peg " + std::to_string(p + 1));
    }
    Expect(CounterName(), model.Counter(), when + ", counter");
  }
};

Game Connect() {
  Game game;
  PumpUntil([&] { return (game.window = FindWindowW(nullptr, L"Vaudrenne")) != nullptr; }, 60000);
  Check(game.window != nullptr, "the window titled Vaudrenne");
  if (game.window == nullptr) return game;
  DWORD process = 0;
  GetWindowThreadProcessId(game.window, &process);
  SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, TakeEvent, process, 0, WINEVENT_OUTOFCONTEXT);
  AccessibleObjectFromWindow(game.window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                             reinterpret_cast<void**>(&game.client));
  Check(game.client != nullptr, "the client area's IAccessible");
  if (game.client == nullptr) return game;
  for (const Element& e : Children(game.client)) {
    if (e.id == CHILDID_SELF && e.Role() == ROLE_SYSTEM_GROUPING) game.board = e.object;
  }
  Check(game.board != nullptr, "a grouping among the client's children");
  if (game.board != nullptr) game.pegs = Children(game.board);
  Check(game.pegs.size() == 3,
        "three pegs in the board, found " + std::to_string(game.pegs.size()));
  if (game.pegs.size() != 3) game.board = nullptr;
  return game;
}

// Presses a peg and waits for what a reader must be told: the sentence, and the names of the
// pegs that changed.
void PressPeg(const Game& game, Model& model, int peg) {
  const Model before = model;
  const std::wstring sentence = model.Press(peg);
  const HRESULT result = game.pegs[static_cast<std::size_t>(peg)].DoDefault();
  Check(SUCCEEDED(result), "default action of peg " + std::to_string(peg + 1));
  const std::string what =
      "after pressing peg " + std::to_string(peg + 1) + " (" + Utf8(sentence) + ")";
  Check(PumpUntil([&] { return SeenEvent(EVENT_SYSTEM_ALERT, sentence); }),
        "an alert with the sentence " + what);
  for (int p = 0; p < 3; ++p) {
    if (before.PegName(p) == model.PegName(p)) continue;
    Check(PumpUntil([&] { return SeenEvent(EVENT_OBJECT_NAMECHANGE, model.PegName(p)); }),
          "a name change to \"" + Utf8(model.PegName(p)) + "\" " + what);
  }
  if (before.moves != model.moves) {
    Check(PumpUntil([&] { return SeenEvent(EVENT_OBJECT_NAMECHANGE, model.Counter()); }),
          "a name change of the counter " + what);
  }
  game.CheckBoard(model, what);
}

void CheckWon(const Game& game) {
  Check(PumpUntil([&] { return SeenEvent(EVENT_SYSTEM_ALERT, WinText); }),
        "an alert with the win message");
  Check(PumpUntil([&] { return SeenEvent(EVENT_OBJECT_SHOW, WinText); }),
        "a show event for the win message");
  Check(game.ShowsWin(), "the win message among the client's texts");
  Expect(game.CounterName(), L"Nombre de coup(s): 7", "the counter after the win");
}

void Win(const Game& game, Model& model, int from = 0) {
  for (int m = from; m < 7; ++m) {
    if (model.lifted < 0) PressPeg(game, model, Solution[m][0]);
    PressPeg(game, model, Solution[m][1]);
  }
  CheckWon(game);
}

// The tree as a sighted player's window has it, then the three-disc game won.
void Play(const Game& game) {
  Element client{game.client, CHILDID_SELF};
  Check(client.Role() == ROLE_SYSTEM_CLIENT, "the client's role");
  Expect(client.Name(), L"Vaudrenne", "the client's name");
  Element board{game.board, CHILDID_SELF};
  Expect(board.Name(), L"Plateau", "the board's name");
  Check(board.Description().rfind(L"Touches 1, 2 et 3", 0) == 0,
        "the board's description says the keys: \"" + Utf8(board.Description()) + "\"");
  const RECT area = board.Location();
  Check(area.right > area.left && area.bottom > area.top, "the board has a location");
  LONG lastLeft = area.left - 1;
  for (const Element& peg : game.pegs) {
    Check(peg.Role() == ROLE_SYSTEM_PUSHBUTTON, "a peg's role");
    Expect(peg.DefaultAction(), L"soulever ou poser", "a peg's default action");
    Check((peg.State() & STATE_SYSTEM_UNAVAILABLE) == 0, "a peg is available");
    const RECT r = peg.Location();
    Check(r.left > lastLeft && r.left >= area.left && r.right <= area.right && r.top >= area.top &&
              r.bottom <= area.bottom && r.right > r.left,
          "the pegs lie left to right within the board");
    lastLeft = r.left;
    // What a reader finds under the peg's centre, from the client down.
    VARIANT hit;
    VariantInit(&hit);
    game.client->accHitTest((r.left + r.right) / 2, (r.top + r.bottom) / 2, &hit);
    Check(hit.vt == VT_DISPATCH, "the client's hit test at a peg gives the board");
    if (hit.vt == VT_DISPATCH) hit.pdispVal->Release();
    game.board->accHitTest((r.left + r.right) / 2, (r.top + r.bottom) / 2, &hit);
    Check(hit.vt == VT_I4 && hit.lVal == peg.id, "the board's hit test at a peg gives the peg");
  }
  Model model;
  model.Reset(4);
  game.CheckBoard(model, "at the start");
  Check(!game.ShowsWin(), "no win message at the start");
  for (const Element& text : game.Texts()) {
    Check(text.Name() != CounterPrefix, "the counter's caption is not read apart from its number");
  }
  // The native controls keep the system's objects.
  const std::vector<std::pair<std::wstring, bool>> buttons = {{L"Remise à Zéro", true},
                                                              {L"Difficultée", true},
                                                              {L"Facilitée", true},
                                                              {L"Solution", false},
                                                              {L"Pas à Pas", false}};
  for (const auto& [name, enabled] : buttons) {
    const Element button = game.Control(name);
    Check(button.object != nullptr, "a control named " + Utf8(name));
    if (button.object == nullptr) continue;
    // Wine 8's Active Accessibility knows no button class and serves a button's client area
    // as a plain client; Windows serves it as a push button.
    const LONG role = button.Role();
    Check(role == ROLE_SYSTEM_PUSHBUTTON || (UnderWine() && role == ROLE_SYSTEM_CLIENT),
          Utf8(name) + " is a push button, role " + std::to_string(role));
    Check(((button.State() & STATE_SYSTEM_UNAVAILABLE) == 0) == enabled,
          Utf8(name) + (enabled ? " is available" : " is unavailable"));
  }
  bool rules = false;
  for (const Element& e : Children(game.client)) {
    HWND handle = nullptr;
    if (e.id != CHILDID_SELF || FAILED(WindowFromAccessibleObject(e.object, &handle))) continue;
    IAccessible* object = nullptr;
    AccessibleObjectFromWindow(handle, OBJID_CLIENT, IID_IAccessible,
                               reinterpret_cast<void**>(&object));
    const Element control{object, CHILDID_SELF};
    if (control.Role() != ROLE_SYSTEM_TEXT) continue;
    rules = true;
    Check(control.Value().find(L"Vous devez déplacer tous les disques") != std::wstring::npos,
          "the rules box's text: \"" + Utf8(control.Value()) + "\"");
    Check((control.State() & STATE_SYSTEM_READONLY) != 0, "the rules box is read-only");
  }
  Check(rules, "an editable text among the controls (the rules)");

  game.Press(L"Facilitée");
  model.Reset(3);
  Check(PumpUntil([&] { return SeenEvent(EVENT_SYSTEM_ALERT, L"3 disques sur la colonne 1."); }),
        "an alert saying three discs");
  game.CheckBoard(model, "after Facilitée");
  Win(game, model);
}

void Reset(const Game& game, Model& model) {
  game.Press(L"Remise à Zéro");
  model.Reset(3);
  game.CheckBoard(model, "after Remise à Zéro");
}

// Presses peg 1 `presses` times from each of several threads at once, each thread with its
// own connection, as readers and scripts flooding the game would.
void Flood(const Game& game, Model& model) {
  constexpr int Connections = 30;
  Step("connections, each reading every child's name");
  const auto start = std::chrono::steady_clock::now();
  for (int n = 0; n < Connections; ++n) {
    IAccessible* object = nullptr;
    AccessibleObjectFromWindow(game.window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                               reinterpret_cast<void**>(&object));
    Check(object != nullptr, "the client's object on request " + std::to_string(n));
    if (object == nullptr) break;
    for (const Element& e : Children(object)) {
      e.Name();
      e.object->Release();
    }
    object->Release();
  }
  std::printf("%d connections in %lld ms\n", Connections,
              static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::steady_clock::now() - start)
                                         .count()));
  // Requests never turned into objects: the game must keep answering.
  Step("100 requests for the client's object, never taken");
  for (int n = 0; n < 100; ++n) {
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(game.window, WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT),
                        SMTO_ABORTIFHUNG, 2000, &answer);
  }
  Step("default actions on peg 1 from three threads at once");
  constexpr int Threads = 3, Presses = 40;
  std::atomic<int> done{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < Threads; ++t) {
    threads.emplace_back([&] {
      CoInitializeEx(nullptr, COINIT_MULTITHREADED);
      IAccessible* board = nullptr;
      AccessibleObjectFromWindow(game.window, 1, IID_IAccessible, reinterpret_cast<void**>(&board));
      if (board != nullptr) {
        for (int n = 0; n < Presses; ++n) {
          if (SUCCEEDED(board->accDoDefaultAction(Child(1)))) ++done;
        }
        board->Release();
      }
      CoUninitialize();
    });
  }
  for (std::thread& t : threads) t.join();
  Check(done == Threads * Presses, "every flooding default action done: " + std::to_string(done));
  // Every second press of the same peg puts the disc back, which is a move.
  for (int n = 0; n < done; ++n) model.Press(0);
  game.CheckBoard(model, "after the flood");
}

}  // namespace

int main(int argc, char** argv) {
  const std::string job = argc > 1 ? argv[1] : "play";
  const int moves = argc > 2 ? std::atoi(argv[2]) : 0;
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  Game game = Connect();
  if (game.board == nullptr) return 1;
  Model model;
  if (job == "play") {
    Play(game);
  } else if (job == "die") {
    Reset(game, model);
    for (int m = 0; m < moves; ++m) {
      PressPeg(game, model, Solution[m][0]);
      PressPeg(game, model, Solution[m][1]);
    }
    PressPeg(game, model, Solution[moves][0]);
    std::printf("dying with %d failures, a disc in hand\n", failures);
    std::fflush(stdout);
    // Without letting go of anything: the game is left with the references and the hook.
    TerminateProcess(GetCurrentProcess(), failures == 0 ? 3 : 4);
  } else if (job == "resume") {
    model.Reset(3);
    for (int m = 0; m < moves; ++m) {
      model.Press(Solution[m][0]);
      model.Press(Solution[m][1]);
    }
    model.Press(Solution[moves][0]);
    game.CheckBoard(model, "after the reader died");
    Win(game, model, moves);
  } else if (job == "flood") {
    Reset(game, model);
    Flood(game, model);
    Reset(game, model);
    Win(game, model);
    PostMessageW(game.window, WM_CLOSE, 0, 0);
  } else {
    std::printf("unknown job %s\n", job.c_str());
    return 2;
  }
  std::printf("%s: %d failures, %zu events taken\n", job.c_str(), failures, events.size());
  return failures == 0 ? 0 : 1;
}
