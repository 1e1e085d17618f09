#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace forms {

template <typename Signature>
class FunctionRef;

// A callable handed to a function that calls it before it returns and keeps it no longer: it
// refers to the caller's callable (a lambda, a std::function...) rather than holding a copy, so
// it costs no allocation, and the browser game no class with its own type information for each
// lambda as a std::function would. Only for parameters: the callable must outlive the call.
template <typename R, typename... Args>
class FunctionRef<R(Args...)> {
  // Any object callable with the arguments, its result convertible to R; not another FunctionRef,
  // which is copied instead.
  template <typename F>
  static constexpr bool Refers = !std::same_as<std::remove_cvref_t<F>, FunctionRef> &&
                                 std::is_object_v<std::remove_reference_t<F>> &&
                                 std::is_invocable_r_v<R, std::remove_reference_t<F>&, Args...>;

 public:
  // Implicit, so that a call site passes its lambda as it would to a std::function.
  template <typename F, std::enable_if_t<Refers<F>, int> = 0>
  FunctionRef(F&& callable) noexcept
      : callable_(const_cast<void*>(static_cast<const void*>(std::addressof(callable)))),
        call_(&CallThrough<std::remove_reference_t<F>>) {}

  R operator()(Args... args) const { return call_(callable_, std::forward<Args>(args)...); }

 private:
  template <typename F>
  static R CallThrough(void* callable, Args... args) {
    // A callable's result, if any, is dropped where the signature returns nothing.
    if constexpr (std::is_void_v<R>) {
      std::invoke(*static_cast<F*>(callable), std::forward<Args>(args)...);
    } else {
      return std::invoke(*static_cast<F*>(callable), std::forward<Args>(args)...);
    }
  }

  void* callable_;
  R (*call_)(void*, Args...);
};

}  // namespace forms
