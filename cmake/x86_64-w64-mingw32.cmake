# Cross build for 64-bit Windows with Debian's MinGW-w64 cross compiler
# (g++-mingw-w64-x86-64), in its POSIX thread model, whose C++ library has std::mutex and
# std::thread (GoogleTest needs them); linked with -static, the programs take the threads
# library, the C++ runtime and libgcc in, and need none of their DLLs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# Libraries and headers for the target only; programs (python3) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Every program static: the tests run under Wine as the viewer runs on Windows, without
# the cross compiler's DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Test programs run under Wine's 64-bit loader, in the Wine prefix that the test run made
# for them (tests/common/wine_prefix.py), never in the user's own.
find_program(LUMENO_WINE64 wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(LUMENO_WINE64 wine64)
if(LUMENO_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tests/common/wine_run.sh)
endif()
