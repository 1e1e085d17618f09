# Read by ctest after the discovered tests: labels the scenarios run against the Windows game.
if(wine_window_tests)
  set_tests_properties(${wine_window_tests} PROPERTIES LABELS "window;wine")
endif()
