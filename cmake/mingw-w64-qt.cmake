# Building Qt itself for 64-bit Windows (scripts/build-qt-windows.sh): the shared MinGW runtime
# like the program that links it, and headers only from the target's root, so that an optional
# library Qt looks for is not half-found in the host's /usr/include.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-shared.cmake)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Qt's configure checks must not start Wine (and create a prefix in the home folder).
unset(CMAKE_CROSSCOMPILING_EMULATOR)
