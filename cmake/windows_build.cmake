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

include(ExternalProject)
set(tree ${PROJECT_BINARY_DIR}/windows)
set(targets lumeno)
set(with_tests OFF)
if(LUMENO_TESTS AND LUMENO_WINE64)
  set(with_tests ON)
  list(APPEND targets lumeno_platform_tests lumeno_console_driver)
endif()
# Under make, $(MAKE) shares the outer build's job slots.
if(CMAKE_GENERATOR MATCHES "Make")
  set(build_command $(MAKE) ${targets})
else()
  set(build_command ${CMAKE_COMMAND} --build <BINARY_DIR> --target ${targets})
endif()

ExternalProject_Add(lumeno_windows
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  PREFIX ${PROJECT_BINARY_DIR}/windows-steps
  BINARY_DIR ${tree}
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/x86_64-w64-mingw32.cmake
             -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
             -DLUMENO_WERROR=${LUMENO_WERROR}
             -DLUMENO_TESTS=${with_tests}
             -DLUMENO_BENCH=OFF
  BUILD_COMMAND ${build_command}
  # Every build asks the inner tree, which knows the sources' dependencies.
  BUILD_ALWAYS ON
  INSTALL_COMMAND ${CMAKE_COMMAND} -E copy_if_different ${tree}/lumeno.exe
                  ${PROJECT_BINARY_DIR}/lumeno-windows-x86_64.exe
  BUILD_BYPRODUCTS ${PROJECT_BINARY_DIR}/lumeno-windows-x86_64.exe)

set(LUMENO_WINDOWS_VIEWER ${PROJECT_BINARY_DIR}/lumeno-windows-x86_64.exe)
if(with_tests)
  set(LUMENO_WINDOWS_TESTS ${tree})
  set(LUMENO_CONSOLE_DRIVER ${tree}/tests/platform/windows/lumeno_console_driver.exe)
endif()
install(FILES ${LUMENO_WINDOWS_VIEWER} DESTINATION ${CMAKE_INSTALL_BINDIR})
