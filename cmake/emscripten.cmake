# Cross build for web browsers with Debian's emscripten: its own toolchain file, and its
# JavaScript tools run by a Node.js that finds Debian's node modules (acorn among them)
# whichever Node.js is first on the path.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
set(LUMENO_NODE_ENV ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER ${LUMENO_NODE_ENV})
# C++ exceptions: faults and the program's end unwind as on every other system.
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")
