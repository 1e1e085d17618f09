# Read by ctest after the discovered tests: a scenario that starts the game many times over
# gets the time for all of them, on a machine busy with the other scenarios.
foreach(test IN LISTS window_tests_TESTS wine_window_tests)
  if(test MATCHES "StartedWithTheWindowManager\\.")
    set_tests_properties("${test}" PROPERTIES TIMEOUT 400)
  endif()
endforeach()
