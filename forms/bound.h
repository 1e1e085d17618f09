#pragma once

#include <utility>

namespace forms {

// A member function bound to its object, to be stored as an event handler: what
// std::bind_front(method, object) makes, with a type of a short name. Every type a std::function
// holds brings its name into the program (the browser game carries each one); std::bind_front's
// spell out its whole machinery, a few hundred bytes for each handler signature.
template <typename Object, typename Method>
struct Bound {
  Object* object;
  Method method;

  template <typename... Args>
  decltype(auto) operator()(Args&&... args) const {
    return (object->*method)(std::forward<Args>(args)...);
  }
};

template <typename Object, typename Method>
Bound<Object, Method> Bind(Object* object, Method method) {
  return {object, method};
}

}  // namespace forms
