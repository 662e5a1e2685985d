# The viewer once more for Windows readers: a second configure of this same source tree
# with the MinGW-w64 cross toolchain, in build/windows, copied out as
# build/lumeno-windows-x86_64.exe. With Wine at hand it also builds the platform layer's
# unit tests there, for tests/CMakeLists.txt to run under Wine.
#
# Sets LUMENO_WINDOWS_VIEWER (the viewer's path), LUMENO_WINDOWS_TESTS (the tree with the
# tests, empty without them) and LUMENO_CONSOLE_DRIVER (the end-to-end tests' driver of a
# console, likewise); all stay empty when the cross build is not possible.
set(LUMENO_WINDOWS_VIEWER "")
set(LUMENO_WINDOWS_TESTS "")
set(LUMENO_CONSOLE_DRIVER "")

find_program(LUMENO_MINGW_CXX x86_64-w64-mingw32-g++-posix)
find_program(LUMENO_WINE64 wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(LUMENO_WINE64 wine64)
if(NOT LUMENO_MINGW_CXX)
  message(STATUS "No Windows viewer: x86_64-w64-mingw32-g++-posix is missing "
                 "(scripts/install-deps.sh installs g++-mingw-w64-x86-64)")
  return()
endif()

include(${CMAKE_CURRENT_LIST_DIR}/cross_build.cmake)
set(targets lumeno)
set(with_tests OFF)
if(LUMENO_TESTS AND LUMENO_WINE64)
  set(with_tests ON)
  list(APPEND targets lumeno_platform_tests lumeno_console_driver)
endif()
lumeno_cross_build(windows TOOLCHAIN x86_64-w64-mingw32.cmake VIEWER lumeno.exe
                   COPY ${PROJECT_BINARY_DIR}/lumeno-windows-x86_64.exe
                   WITH_TESTS ${with_tests} TARGETS ${targets})
set(tree ${PROJECT_BINARY_DIR}/windows)

set(LUMENO_WINDOWS_VIEWER ${PROJECT_BINARY_DIR}/lumeno-windows-x86_64.exe)
if(with_tests)
  set(LUMENO_WINDOWS_TESTS ${tree})
  set(LUMENO_CONSOLE_DRIVER ${tree}/tests/platform/windows/lumeno_console_driver.exe)
endif()
install(FILES ${LUMENO_WINDOWS_VIEWER} DESTINATION ${CMAKE_INSTALL_BINDIR})
