# The Windows game's version record and its packages: the MSI installer and the portable zip,
# made by resources/windows/make-packages with Debian's wixl. Included by the top-level
# CMakeLists.txt in the Windows build; everything takes its version from the project's one.

set(windows_resources "${PROJECT_SOURCE_DIR}/resources/windows")

# Writes the .rc that gives an .exe the icon and the version record of VERSION ("1.01" has the
# numbers 1, 1, 0, 0: Windows reads each part as a number, as Windows Installer does).
function(brisaque_windows_rc out version)
  string(REPLACE "." ";" parts "${version}")
  list(APPEND parts 0 0 0 0)
  list(SUBLIST parts 0 4 parts)
  set(numbers "")
  foreach(part IN LISTS parts)
    math(EXPR number "${part}")
    list(APPEND numbers ${number})
  endforeach()
  list(JOIN numbers ", " BRISAQUE_RC_VERSION)
  set(BRISAQUE_VERSION "${version}")
  set(BRISAQUE_ICON "${windows_resources}/brisaque.ico")
  configure_file("${windows_resources}/brisaque.rc.in" "${out}" @ONLY)
endfunction()

set(BRISAQUE_WINDOWS_RC "${PROJECT_BINARY_DIR}/windows/brisaque.rc")
brisaque_windows_rc("${BRISAQUE_WINDOWS_RC}" "${PROJECT_VERSION}")

find_program(WIXL_PROGRAM wixl)
find_program(MSIBUILD_PROGRAM msibuild)
if(NOT WIXL_PROGRAM OR NOT MSIBUILD_PROGRAM)
  message(STATUS "No wixl or msibuild (Debian: wixl, msitools): no MSI or zip")
  return()
endif()

set(make_packages "${windows_resources}/make-packages")
set(package_inputs "${make_packages}" "${windows_resources}/brisaque.wxs"
    "${windows_resources}/brisaque.ico" "${windows_resources}/LISEZMOI.txt.in"
    "${windows_resources}/README.txt.in" "${PROJECT_SOURCE_DIR}/LICENSE")

# brisaque-VERSION.msi and brisaque-VERSION-windows.zip beside the .exe.
set(BRISAQUE_MSI "${PROJECT_BINARY_DIR}/brisaque-${PROJECT_VERSION}.msi")
set(BRISAQUE_ZIP "${PROJECT_BINARY_DIR}/brisaque-${PROJECT_VERSION}-windows.zip")
add_custom_command(
  OUTPUT "${BRISAQUE_MSI}" "${BRISAQUE_ZIP}"
  COMMAND "${make_packages}" "$<TARGET_FILE:brisaque_win32>" "${PROJECT_VERSION}"
          "${PROJECT_BINARY_DIR}"
  DEPENDS brisaque_win32 ${package_inputs}
  VERBATIM)
add_custom_target(windows_packages ALL DEPENDS "${BRISAQUE_MSI}" "${BRISAQUE_ZIP}")

# What the installer's tests under Wine play with besides the package itself: the same version
# built into a second MSI (a new product code, as every build has), and a newer version, whose
# .exe differs from this one by its version record, so the test can tell which files are
# installed. Only the test build makes them.
if(BRISAQUE_TESTS)
  set(patch "${PROJECT_VERSION_PATCH}")
  if(patch STREQUAL "")
    set(patch 0)
  endif()
  math(EXPR patch "${patch} + 1")
  set(next_version "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${patch}")
  set(fixtures "${PROJECT_BINARY_DIR}/installer-test")

  brisaque_windows_rc("${fixtures}/next/brisaque.rc" "${next_version}")
  add_executable(brisaque_win32_next WIN32 app/main.cpp "${fixtures}/next/brisaque.rc")
  set_target_properties(brisaque_win32_next PROPERTIES OUTPUT_NAME brisaque
                        RUNTIME_OUTPUT_DIRECTORY "${fixtures}/next")
  target_link_libraries(brisaque_win32_next PRIVATE game forms_win32)

  set(rebuilt_msi "${fixtures}/rebuilt/brisaque-${PROJECT_VERSION}.msi")
  set(next_msi "${fixtures}/next/brisaque-${next_version}.msi")
  add_custom_command(
    OUTPUT "${rebuilt_msi}"
    COMMAND "${make_packages}" "$<TARGET_FILE:brisaque_win32>" "${PROJECT_VERSION}"
            "${fixtures}/rebuilt" --msi-only
    DEPENDS brisaque_win32 ${package_inputs}
    VERBATIM)
  add_custom_command(
    OUTPUT "${next_msi}"
    COMMAND "${make_packages}" "$<TARGET_FILE:brisaque_win32_next>" "${next_version}"
            "${fixtures}/next" --msi-only
    DEPENDS brisaque_win32_next ${package_inputs}
    VERBATIM)
  add_custom_target(windows_installer_fixtures ALL DEPENDS "${rebuilt_msi}" "${next_msi}")
endif()
