# Cross-building the Windows game from Debian with MinGW-w64 (scripts/build-windows does this;
# scripts/test-windows builds the headless tests the same way and runs them under Wine):
#   cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
#         -DBRISAQUE_FLTK=OFF -DBRISAQUE_TESTS=OFF -DBRISAQUE_WIN32=ON
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MINGW_PREFIX x86_64-w64-mingw32)
# The POSIX threads flavour has the whole of the C++ thread library; the game needs none of it,
# but it costs nothing and keeps any later use from failing at link time.
find_program(CMAKE_CXX_COMPILER NAMES ${MINGW_PREFIX}-g++-posix ${MINGW_PREFIX}-g++ REQUIRED)
find_program(CMAKE_C_COMPILER NAMES ${MINGW_PREFIX}-gcc-posix ${MINGW_PREFIX}-gcc)
find_program(CMAKE_RC_COMPILER NAMES ${MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One .exe that runs on a bare Windows: no libstdc++, libgcc or winpthread DLL beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# CTest runs the cross-built tests under Wine. Without WINEPREFIX each run gets a fresh prefix
# of its own; scripts/test-windows makes one for the whole run instead.
get_filename_component(_brisaque_root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR "${_brisaque_root}/scripts/wine-run")
# A release .exe carries no symbol table: it is what a player downloads.
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")
# MinGW's GCC 12 at -O3 takes the layout tables' static strings for uninitialized (a false
# alarm, fatal with warnings as errors); the game gains nothing from -O3 over -O2.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "Flags for release builds")
