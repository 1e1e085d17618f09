#pragma once

#include "forms/geometry.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace forms::fltk::a11y {

// The roles the game's objects take, numbered as AT-SPI numbers them on the bus.
enum class Role : std::uint32_t {
  Dialog = 16,
  Frame = 23,
  Label = 29,
  MenuBar = 34,
  MenuItem = 35,
  Panel = 39,
  PushButton = 43,
  StatusBar = 54,
  Text = 61,
  Application = 75,
  Notification = 101,
};
// The role's name as screen readers say it when they ask for it ("push button").
const char* RoleName(Role role);

// What an object offers beyond being seen: one kind per set of interfaces.
enum class NodeKind { Plain, Action, Text, Window };

// The game's side of one object a screen reader sees. The bus asks it everything; it raises
// the object's events when what it says changes.
class Node {
 public:
  Node(NodeKind kind, Role role);
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  NodeKind Kind() const { return kind_; }
  a11y::Role GetRole() const { return role_; }
  // Unique for the run: the object's name on the bus.
  std::uint32_t Id() const { return id_; }
  Node* Parent() const { return parent_; }
  const std::vector<Node*>& Children() const { return children_; }
  // Replaces the children, raising an event for each one that comes or goes.
  void SetChildren(std::vector<Node*> children);
  void SetName(const std::string& name);
  void SetDescription(const std::string& description);
  const std::string& Name() const { return name_; }
  const std::string& Description() const { return description_; }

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

  // A node by its id, while it lives; null after.
  static Node* Find(std::uint32_t id);

 private:
  NodeKind kind_;
  a11y::Role role_;
  std::uint32_t id_;
  Node* parent_ = nullptr;
  std::vector<Node*> children_;
  std::string name_;
  std::string description_;
  States states_;
};

}  // namespace forms::fltk::a11y
