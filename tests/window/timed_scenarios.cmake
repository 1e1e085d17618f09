# Read by ctest after the discovered tests: the scenarios that count frames run on their own.
foreach(test IN LISTS window_tests_TESTS wine_window_tests)
  if(test MATCHES "SolutionReplay\\.")
    set_tests_properties("${test}" PROPERTIES RUN_SERIAL TRUE)
  endif()
endforeach()
