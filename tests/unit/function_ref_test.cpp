#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "forms/function_ref.h"

namespace {

int Apply(forms::FunctionRef<int(int, const std::string&)> f, int n, const std::string& s) {
  return f(n, s);
}

void Twice(forms::FunctionRef<void()> f) {
  f();
  f();
}

TEST(FunctionRef, CallsTheCallersOwnCallableWithItsArgumentsAndResult) {
  // Arguments and the result pass through.
  EXPECT_EQ(
      Apply([](int n, const std::string& s) { return n + static_cast<int>(s.size()); }, 3, "abcd"),
      7);

  // The caller's callable itself is called, not a copy: a stateful one keeps its state.
  int calls = 0;
  auto counter = [calls]() mutable { return ++calls; };
  Twice(counter);
  EXPECT_EQ(counter(), 3);

  // A std::function, as a stored event handed on, is called; a result the signature does not
  // want is dropped.
  std::string trace;
  const std::function<void()> stored = [&trace] { trace += "s"; };
  Twice(stored);
  Twice([&trace] { return trace += "r"; });
  EXPECT_EQ(trace, "ssrr");

  // A const callable is called through its const call operator.
  struct Named {
    std::string name;
    int operator()(int n, const std::string& s) const { return n * 10 + (s == name ? 1 : 0); }
  };
  const Named named{"x"};
  EXPECT_EQ(Apply(named, 4, "x"), 41);
  EXPECT_EQ(Apply(named, 4, "y"), 40);
}

}  // namespace
