#pragma once

#include "forms/fltk/accessibility_api.h"
#include "forms/geometry.h"

#include <functional>
#include <string>
#include <vector>

namespace forms::fltk::a11y {

// What an object's AtkObject needs beyond its role and name: one kind per set of interfaces.
enum class NodeKind { Plain, Action, Text, Window };

// The game's side of one object a screen reader sees. The AtkObject asks it everything; it
// raises the object's events when what it says changes.
class Node {
 public:
  Node(NodeKind kind, AtkRole role);
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  AtkObject* Object() const { return object_; }
  Node* Parent() const { return parent_; }
  const std::vector<Node*>& Children() const { return children_; }
  // Replaces the children, raising an event for each one that comes or goes.
  void SetChildren(std::vector<Node*> children);
  void SetName(const std::string& name);
  void SetDescription(const std::string& description);
  const std::string& Name() const { return name_; }

  // States beyond the ones every shown object has; raises the changes.
  struct States {
    bool focusable = false;
    bool focused = false;
    bool enabled = true;
    bool active = false;
    bool showing = true;
    bool multiLine = false;
    bool readOnly = false;
  };
  void SetStates(const States& states);
  const States& GetStates() const { return states_; }

  // What kind of thing it is in the player's words, for readers that say so instead of its role.
  std::string RoleDescription;
  // Screen pixels.
  std::function<Rect()> Extents;
  // Actions a screen reader can run, each with its name; run from the game's loop afterwards.
  struct Action {
    std::string name;
    std::function<void()> run;
  };
  std::vector<Action> Actions;
  // The text of a text object, and its caret as a character offset.
  std::function<std::string()> Text;
  std::function<int()> Caret;
  std::function<void(int)> SetCaret;

 private:
  AtkObject* object_;
  Node* parent_ = nullptr;
  std::vector<Node*> children_;
  std::string name_;
  std::string description_;
  States states_;
};

// The object at the top of the game's tree, which the bridge asks for by AtkUtil's get_root.
void InstallRoot(Node& application);

}  // namespace forms::fltk::a11y
