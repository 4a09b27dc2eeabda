# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (posix thread model), linked against
# the shared MinGW runtime: Qt's DLLs and the programs built on them must share one libstdc++
# and one libgcc (a static copy in each module would give each its own heap for C++ objects and
# its own exception tables). The deploy step puts the runtime DLLs beside grymka.exe.
# Used to build Qt (scripts/build-qt-windows.sh) and the whole program (make windows).
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
set(CMAKE_EXE_LINKER_FLAGS_INIT "")
