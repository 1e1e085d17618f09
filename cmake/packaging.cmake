# Installing the game for the desktop (`cmake --install`) and packing it for Debian
# (`cpack -G DEB`). Included from the top-level CMakeLists.txt after every target exists.

if(NOT BRISAQUE_FLTK)
  return()  # no executable, nothing worth installing
endif()

include(GNUInstallDirs)

# The one name the desktop knows the game by: the desktop entry's file name, the icon's name
# and the AppStream id. The project owns no domain, so it sits under ".invalid", which can
# never be anyone's domain; a real one would go here, once, and every file follows.
set(BRISAQUE_APP_ID "invalid.brisaque.brisaque")
# AppStream takes screenshots only as web addresses, and the project has no web site yet: the
# metainfo names them under the same never-resolving ".invalid" domain, at the path they have
# in the sources (resources/desktop/screenshots/), so publishing that folder and setting its
# address here, once, is all a real listing needs. The homepage is left out until then.
set(BRISAQUE_SCREENSHOTS_URL "https://brisaque.invalid/screenshots")
# Debian keeps games in /usr/games, which GNUInstallDirs has no name for.
set(BRISAQUE_GAMESDIR "games")

set(desktop_src "${PROJECT_SOURCE_DIR}/resources/desktop")
set(desktop_out "${PROJECT_BINARY_DIR}/desktop")

install(TARGETS brisaque RUNTIME DESTINATION "${BRISAQUE_GAMESDIR}")
# Resolve every symbol at start and make the relocations read-only, as Debian's own packages
# are built; it costs a game this small nothing.
target_link_options(brisaque PRIVATE "LINKER:-z,relro,-z,now")

# The menu entry names the executable by its full path, and the prefix is only known when
# installing: cpack installs under /usr whatever the build was configured with.
install(CODE "
  set(BRISAQUE_APP_ID \"${BRISAQUE_APP_ID}\")
  set(BRISAQUE_EXEC \"\${CMAKE_INSTALL_PREFIX}/${BRISAQUE_GAMESDIR}/brisaque\")
  configure_file(\"${desktop_src}/brisaque.desktop.in\"
                 \"${desktop_out}/${BRISAQUE_APP_ID}.desktop\" @ONLY)
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\"
       TYPE FILE FILES \"${desktop_out}/${BRISAQUE_APP_ID}.desktop\")
")

configure_file("${desktop_src}/brisaque.metainfo.xml.in"
               "${desktop_out}/${BRISAQUE_APP_ID}.metainfo.xml" @ONLY)
install(FILES "${desktop_out}/${BRISAQUE_APP_ID}.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

# The 32 x 32 picture is the program's own icon; the others are drawn from the same shapes by
# resources/desktop/make-icons and committed, so a build needs no drawing tools.
foreach(size 32 48 64 128 256)
  install(FILES "${desktop_src}/icons/icon-${size}.png"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
          RENAME "${BRISAQUE_APP_ID}.png")
endforeach()
install(FILES "${desktop_src}/icons/icon.svg"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps"
        RENAME "${BRISAQUE_APP_ID}.svg")

# Debian wants manual pages compressed; -n leaves out the name and time, so the bytes only
# change with the page.
find_program(GZIP_PROGRAM gzip REQUIRED)
add_custom_command(
  OUTPUT "${desktop_out}/brisaque.6.gz"
  COMMAND "${CMAKE_COMMAND}" -E copy "${desktop_src}/brisaque.6" "${desktop_out}/brisaque.6"
  COMMAND "${GZIP_PROGRAM}" -9 -n -f "${desktop_out}/brisaque.6"
  DEPENDS "${desktop_src}/brisaque.6"
  VERBATIM)
# Debian's changelog, compressed the same way; it names the package version, so a new
# version needs a new entry (scripts/package-check compares the two).
add_custom_command(
  OUTPUT "${desktop_out}/changelog.gz"
  COMMAND "${CMAKE_COMMAND}" -E copy "${desktop_src}/changelog" "${desktop_out}/changelog"
  COMMAND "${GZIP_PROGRAM}" -9 -n -f "${desktop_out}/changelog"
  DEPENDS "${desktop_src}/changelog"
  VERBATIM)
add_custom_target(compressed_docs ALL
                  DEPENDS "${desktop_out}/brisaque.6.gz" "${desktop_out}/changelog.gz")
install(FILES "${desktop_out}/brisaque.6.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
install(FILES "${desktop_out}/changelog.gz" "${desktop_src}/copyright"
        DESTINATION "${CMAKE_INSTALL_DOCDIR}")

if(BRISAQUE_TESTS)
  find_package(Python3 COMPONENTS Interpreter)
  if(Python3_Interpreter_FOUND)
    add_test(NAME icons_drawn_by_generator
             COMMAND "${Python3_EXECUTABLE}" "${desktop_src}/make-icons" --check)
  endif()
  # Installs the package on this machine and removes it again, so it runs only where that is
  # wanted: as root, with CI or BRISAQUE_PACKAGE_TEST set. It packs this build tree, which
  # ctest has already built, and must have the machine to itself while the game runs.
  add_test(NAME package_install_remove
           COMMAND "${PROJECT_SOURCE_DIR}/scripts/package-check" --from-ctest "${PROJECT_BINARY_DIR}")
  set_tests_properties(package_install_remove PROPERTIES
                       RUN_SERIAL TRUE SKIP_RETURN_CODE 77 TIMEOUT 600 LABELS package)
endif()

# --- the Debian package -------------------------------------------------------------------
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "brisaque")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Tower of Hanoi puzzle in French, played with the mouse")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Move a stack of two to eight discs from the left peg to the right one,\n"
       "one disc at a time and never onto a smaller disc, in as few moves as\n"
       "possible. The game can also play the shortest solution, all at once or\n"
       "one move at a time. Its window and messages are in French.")
# Not a person and not a mailbox: the project has neither yet.
set(CPACK_PACKAGE_CONTACT "Brisaque developers <brisaque@brisaque.invalid>")
# MIT. A Debian package states its licence in usr/share/doc/brisaque/copyright, which carries
# this file's text; the generators that show a licence take it from here.
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE "xz")
set(CPACK_STRIP_FILES ON)
# The shared libraries come from dpkg-shlibdeps reading the executable. It cannot see the font
# (the forms library asks for Liberation Sans by name, and the layouts are measured for its
# metrics) nor the Present library, which the game opens only when a replay first waits for
# the display's frames.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, libxpresent1")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
