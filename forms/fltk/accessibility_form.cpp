#include "forms/fltk/accessibility_form.h"

#include "forms/button.h"
#include "forms/fltk/accessibility_atspi.h"
#include "forms/fltk/accessibility_node.h"
#include "forms/fltk/accessibility_switch.h"
#include "forms/fltk/client_area.h"
#include "forms/fltk/control_widget.h"
#include "forms/fltk/form_window.h"
#include "forms/fltk/memo_widget.h"
#include "forms/form.h"
#include "forms/label.h"
#include "forms/memo.h"
#include "forms/menu.h"
#include "forms/text.h"

#include <FL/Fl.H>
#include <FL/Fl_Menu_Bar.H>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <vector>

namespace forms::fltk {

namespace {

// How long a sentence's notification stays, for readers that look at it only when they come to
// its event, which may be many sentences later in a burst of keys; then it is gone, as a
// sentence is said once.
constexpr double SentenceLifetime = 15.0;
constexpr const char* ClickAction = "click";

std::string CaptionText(const std::string& caption) {
  return ParseAccelerator(caption).text;
}

int Characters(const char* text, std::size_t bytes) {
  int n = 0;
  for (std::size_t i = 0; i < bytes && text[i] != '\0'; ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++n;
  }
  return n;
}

}  // namespace

// What the whole application shares: its forms, the root object above their windows, and
// whether the switch has been asked for yet.
struct Accessibility {
  static std::vector<FormAccessibility*>& Forms() {
    static std::vector<FormAccessibility*> forms;
    return forms;
  }
  static bool& Started() {
    static bool started = false;
    return started;
  }
  static std::unique_ptr<a11y::Node>& Application() {
    static std::unique_ptr<a11y::Node> application;
    return application;
  }
  static void Enable(const std::string& address);
  static void Registered();
  static void Build(FormAccessibility& form);
  static void Follow(void*);
};

using a11y::Node;
using a11y::NodeKind;
using a11y::Role;

struct FormAccessibility::Tree {
  FormAccessibility& owner;
  Node frame;
  std::unique_ptr<Node> menuBar;
  std::vector<std::unique_ptr<Node>> menuItems;
  std::map<const Control*, std::unique_ptr<Node>> controls;
  std::vector<std::unique_ptr<Node>> groups;
  std::vector<std::vector<std::unique_ptr<Node>>> items;
  Node statusBar{NodeKind::Plain, Role::StatusBar};
  // One notification per sentence: a reader that comes to an event late still finds the
  // sentence that event was raised for.
  std::deque<std::unique_ptr<Node>> notifications;
  bool active = false;
  const Control* focused = nullptr;
  int caret = -1;
  // What Follow last looked at; not valid once the controls changed.
  struct Seen {
    bool valid = false;
    Fl_Widget* focus = nullptr;
    bool shown = false;
  } seen;
  MemoWidget* focusedMemo = nullptr;
  int caretByte = -1;

  explicit Tree(FormAccessibility& o)
      : owner(o),
        frame(NodeKind::Window,
              o.form_.Border == BorderStyle::Dialog ? Role::Dialog : Role::Frame) {}

  FormWindow& Window() const { return owner.window_; }

  Rect ScreenOf(const Rect& client) const {
    const Rect r = Window().Client().Mapping().ToWindow(client);
    return {Window().x() + r.left, Window().y() + r.top, r.width, r.height};
  }

  Node& NodeFor(Control& control) {
    auto& node = controls[&control];
    if (node) return *node;
    if (auto* button = dynamic_cast<Button*>(&control)) {
      node = std::make_unique<Node>(NodeKind::Action, Role::PushButton);
      node->Actions.push_back({ClickAction, [button] { button->Click(); }});
    } else if (auto* memo = dynamic_cast<Memo*>(&control)) {
      node = std::make_unique<Node>(NodeKind::Text, Role::Text);
      node->Text = [memo] { return memo->Text(); };
      node->Caret = [this, memo] { return CaretOf(*memo); };
      node->SetCaret = [this, memo](int offset) { MoveCaret(*memo, offset); };
    } else {
      node = std::make_unique<Node>(NodeKind::Plain, Role::Label);
    }
    node->Extents = [this, &control] { return ScreenOf(control.VisibleClientBounds()); };
    return *node;
  }

  MemoWidget* WidgetOf(const Memo& memo) const {
    Fl_Group& client = Window().Client();
    for (int i = 0; i < client.children(); ++i) {
      auto* widget = dynamic_cast<MemoWidget*>(client.child(i));
      if (widget != nullptr && widget->Source() == &memo) return widget;
    }
    return nullptr;
  }

  int CaretOf(const Memo& memo) const { return CaretOf(WidgetOf(memo)); }

  static int CaretOf(MemoWidget* widget) {
    if (widget == nullptr || widget->buffer() == nullptr) return 0;
    char* text = widget->buffer()->text();
    const int n = Characters(text, static_cast<std::size_t>(widget->insert_position()));
    free(text);
    return n;
  }

  void MoveCaret(const Memo& memo, int offset) {
    MemoWidget* widget = WidgetOf(memo);
    if (widget == nullptr || widget->buffer() == nullptr) return;
    Fl_Text_Buffer& buffer = *widget->buffer();
    int byte = 0;
    for (int i = 0; i < offset && byte < buffer.length(); ++i) byte = buffer.next_char(byte);
    widget->insert_position(byte);
    widget->show_insert_position();
  }

  // The name a control is read by; empty for one a reader is not shown.
  static bool Shown(const Control& control) {
    if (control.AccessibleHidden() || !control.Showing()) return false;
    if (dynamic_cast<const Memo*>(&control) != nullptr) return true;
    if (dynamic_cast<const Button*>(&control) != nullptr) return true;
    return ShownToReaders(control);
  }

  Fl_Menu_Bar* MenuWidget() const {
    for (int i = 0; i < Window().children(); ++i) {
      if (auto* bar = dynamic_cast<Fl_Menu_Bar*>(Window().child(i))) return bar;
    }
    return nullptr;
  }

  void BuildMenu() {
    Form& form = owner.form_;
    if (form.Menu == nullptr) return;
    menuBar = std::make_unique<Node>(NodeKind::Plain, Role::MenuBar);
    menuBar->Extents = [this] {
      Fl_Menu_Bar* bar = MenuWidget();
      if (bar == nullptr) return Rect{};
      return Rect{Window().x() + bar->x(), Window().y() + bar->y(), bar->w(), bar->h()};
    };
    std::vector<Node*> children;
    const auto& entries = form.Menu->Items();
    for (std::size_t i = 0; i < entries.size(); ++i) {
      MenuItem* item = entries[i].get();
      auto node = std::make_unique<Node>(NodeKind::Action, Role::MenuItem);
      node->SetName(CaptionText(item->Caption()));
      node->Actions.push_back({ClickAction, [item] { item->Click(); }});
      node->Extents = [this, i, n = entries.size()] {
        Rect bar = menuBar->Extents();
        const int width = bar.width / static_cast<int>(n);
        return Rect{bar.left + width * static_cast<int>(i), bar.top, width, bar.height};
      };
      node->SetStates({.focusable = true});
      children.push_back(node.get());
      menuItems.push_back(std::move(node));
    }
    menuBar->SetChildren(std::move(children));
  }

  void Update() {
    Form& form = owner.form_;
    frame.SetName(form.Caption);
    frame.Extents = [this] { return Rect{Window().x(), Window().y(), Window().w(), Window().h()}; };
    std::vector<Node*> children;
    if (menuBar) children.push_back(menuBar.get());
    for (const auto& control : form.Controls()) {
      if (!Shown(*control)) continue;
      Node& node = NodeFor(*control);
      node.SetName(SpokenName(*control));
      const bool isMemo = dynamic_cast<const Memo*>(control.get()) != nullptr;
      const bool focusable = isMemo || dynamic_cast<const Button*>(control.get()) != nullptr;
      node.SetStates({.focusable = focusable,
                      .focused = focusable && control.get() == focused,
                      .enabled = control->Enabled(),
                      .multiLine = isMemo,
                      .readOnly = isMemo});
      children.push_back(&node);
    }
    // The board and its pegs: the form's groups, in order, rebuilt as they are given.
    const auto& given = form.AccessibleGroups;
    while (groups.size() < given.size()) {
      groups.push_back(std::make_unique<Node>(NodeKind::Plain, Role::Panel));
      items.emplace_back();
    }
    for (std::size_t g = 0; g < given.size(); ++g) {
      Node& group = *groups[g];
      group.SetName(given[g].Name);
      group.SetDescription(given[g].Description);
      group.RoleDescription = given[g].RoleDescription;
      group.Extents = [this, g] {
        const auto& now = owner.form_.AccessibleGroups;
        return g < now.size() ? ScreenOf(now[g].Bounds) : Rect{};
      };
      auto& nodes = items[g];
      std::vector<Node*> pegs;
      for (std::size_t i = 0; i < given[g].Items.size(); ++i) {
        if (nodes.size() <= i) {
          nodes.push_back(std::make_unique<Node>(NodeKind::Action, Role::PushButton));
          nodes[i]->Extents = [this, g, i] {
            const auto& now = owner.form_.AccessibleGroups;
            return g < now.size() && i < now[g].Items.size() ? ScreenOf(now[g].Items[i].Bounds)
                                                             : Rect{};
          };
        }
        const AccessibleItem& item = given[g].Items[i];
        Node& peg = *nodes[i];
        peg.SetName(item.Name);
        peg.Actions.clear();
        if (item.DoDefault) {
          peg.Actions.push_back(
              {item.ActionName.empty() ? ClickAction : item.ActionName, [this, g, i] {
                 // The board's items as they are when the action runs.
                 const auto& now = owner.form_.AccessibleGroups;
                 if (g < now.size() && i < now[g].Items.size() && now[g].Items[i].DoDefault) {
                   now[g].Items[i].DoDefault();
                 }
               }});
        }
        pegs.push_back(&peg);
      }
      group.SetChildren(std::move(pegs));
      children.push_back(&group);
    }
    children.push_back(&statusBar);
    frame.SetChildren(std::move(children));
    // A control that is gone takes its object with it, now that the frame no longer lists it; a
    // reader that still holds the object finds it defunct.
    for (auto it = controls.begin(); it != controls.end();) {
      const bool live = std::any_of(form.Controls().begin(), form.Controls().end(),
                                    [&](const auto& c) { return c.get() == it->first; });
      if (!live && focused == it->first) focused = nullptr;
      if (!live) LookAgain();
      it = live ? std::next(it) : controls.erase(it);
    }
  }

  void Removed(const Control& control) {
    const auto it = controls.find(&control);
    if (it == controls.end()) return;
    std::vector<Node*> children = frame.Children();
    std::erase(children, it->second.get());
    frame.SetChildren(std::move(children));
    if (focused == &control) focused = nullptr;
    LookAgain();
    controls.erase(it);
  }

  // Asked before every wait of FLTK's loop, a drag's motions included: what it looks at is
  // looked into again only when the focused widget or the window's being shown changed.
  // A control's widget may be going: the focus is looked into afresh.
  void LookAgain() {
    seen.valid = false;
    focusedMemo = nullptr;
  }

  void Follow() {
    Fl_Widget* focus = Fl::focus();
    const bool shown = Window().shown();
    if (!seen.valid || focus != seen.focus || shown != seen.shown) {
      seen = {true, focus, shown};
      FollowFocus(focus, shown);
    }
    // A reader follows the caret through the rules line by line.
    if (focusedMemo != nullptr) {
      const int byte = focusedMemo->insert_position();
      if (byte != caretByte) {
        caretByte = byte;
        const int at = CaretOf(focusedMemo);
        if (caret >= 0 && at != caret) a11y::events::CaretMoved(*controls[focused], at);
        caret = at;
      }
    }
  }

  void FollowFocus(Fl_Widget* focus, bool shown) {
    const bool isActive = shown && focus != nullptr && focus->top_window() == &Window();
    const Control* now = nullptr;
    if (isActive) {
      if (auto* widget = dynamic_cast<ControlWidget*>(focus)) now = widget->Source();
    }
    if (isActive != active) {
      active = isActive;
      Node::States s = frame.GetStates();
      s.active = isActive;
      frame.SetStates(s);
      a11y::events::WindowActivated(frame, isActive);
    }
    if (now != focused) {
      const Control* was = focused;
      focused = now;
      for (const Control* c : {was, now}) {
        auto it = controls.find(c);
        if (c == nullptr || it == controls.end()) continue;
        Node::States s = it->second->GetStates();
        s.focused = c == now;
        it->second->SetStates(s);
      }
      caret = -1;
      caretByte = -1;
    }
    auto* memo = dynamic_cast<MemoWidget*>(focus);
    focusedMemo =
        memo != nullptr && now != nullptr && memo->Source() == now && controls.count(now) != 0
            ? memo
            : nullptr;
  }

  std::vector<Node*> Notifications() const {
    std::vector<Node*> nodes;
    for (const auto& n : notifications) nodes.push_back(n.get());
    return nodes;
  }

  static void Forget(void* self) {
    auto* tree = static_cast<Tree*>(self);
    if (tree->notifications.empty()) return;
    std::unique_ptr<Node> oldest = std::move(tree->notifications.front());
    tree->notifications.pop_front();
    tree->statusBar.SetChildren(tree->Notifications());
  }

  void Announce(const std::string& sentence) {
    // A notification inside a status bar: read as what it says, without a role before it.
    auto node = std::make_unique<Node>(NodeKind::Plain, Role::Notification);
    node->SetName(sentence);
    node->SetStates({.showing = false});
    Node& shown = *node;
    notifications.push_back(std::move(node));
    statusBar.SetChildren(Notifications());
    shown.SetStates({.showing = true});
    Fl::add_timeout(SentenceLifetime, Forget, this);
  }

  ~Tree() { Fl::remove_timeout(Forget, this); }
};

void Accessibility::Build(FormAccessibility& form) {
  if (form.tree_) return;
  form.tree_ = std::make_unique<FormAccessibility::Tree>(form);
  FormAccessibility::Tree& tree = *form.tree_;
  tree.statusBar.Extents = [] { return Rect{}; };
  tree.BuildMenu();
  tree.Update();
}

void Accessibility::Enable(const std::string& address) {
  if (Application()) return;
  Application() = std::make_unique<Node>(NodeKind::Plain, Role::Application);
  Application()->SetName(program_invocation_short_name);
  for (FormAccessibility* form : Forms()) Build(*form);
  if (!a11y::ServeAtspi(address, *Application(), Registered)) {
    std::fprintf(stderr, "brisaque: the accessibility bus did not answer\n");
  }
}

// Once the registry has the application: which window is active is said from now on, so a
// reader that asks the registry for the game finds it active, and hears it so.
void Accessibility::Registered() {
  static bool following = false;
  Follow(nullptr);
  if (!following) Fl::add_check(Follow);
  following = true;
}

// Before each wait: which windows are up and active, and which control has the focus.
void Accessibility::Follow(void*) {
  if (!Application()) return;
  // Asked before every wait, a drag's motions included: nothing is made unless it changed.
  static std::vector<Node*> frames;
  frames.clear();
  for (FormAccessibility* form : Forms()) {
    if (!form->tree_) continue;
    if (form->window_.shown()) frames.push_back(&form->tree_->frame);
    form->tree_->Follow();
  }
  if (frames != Application()->Children()) Application()->SetChildren(frames);
}

FormAccessibility::FormAccessibility(Form& form, FormWindow& window)
    : form_(form), window_(window) {
  Accessibility::Forms().push_back(this);
  if (Accessibility::Application()) Accessibility::Build(*this);
}

FormAccessibility::~FormAccessibility() {
  auto& forms = Accessibility::Forms();
  forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
  if (tree_ && Accessibility::Application()) Accessibility::Follow(nullptr);
}

void FormAccessibility::Changed() {
  if (tree_) tree_->Update();
}

void FormAccessibility::Removed(const Control& control) {
  if (tree_) tree_->Removed(control);
}

void FormAccessibility::Announce(const std::string& sentence) {
  if (tree_) tree_->Announce(sentence);
}

void StartAccessibility() {
  if (Accessibility::Started()) return;
  Accessibility::Started() = true;
  a11y::WatchAccessibilityStatus(Accessibility::Enable);
}

}  // namespace forms::fltk
