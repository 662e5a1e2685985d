# The viewer once more for 64-bit ARM readers: a second configure of this same source tree
# with the cross toolchain, in build/aarch64, copied out as build/lumeno-aarch64. With the
# emulator at hand it also builds the unit tests of book access and of the publisher's
# layout there, for tests/CMakeLists.txt to run.
#
# Sets LUMENO_AARCH64_VIEWER (the viewer's path) and LUMENO_AARCH64_TESTS (the tree with
# the tests, empty without them); both stay empty when the cross build is not possible.
set(LUMENO_AARCH64_VIEWER "")
set(LUMENO_AARCH64_TESTS "")

find_program(LUMENO_AARCH64_CXX aarch64-linux-gnu-g++)
find_program(LUMENO_QEMU_AARCH64 qemu-aarch64-static)
if(NOT LUMENO_AARCH64_CXX)
  message(STATUS "No ARM64 viewer: aarch64-linux-gnu-g++ is missing "
                 "(scripts/install-deps.sh installs it)")
  return()
endif()

include(${CMAKE_CURRENT_LIST_DIR}/cross_build.cmake)
set(targets lumeno)
set(with_tests OFF)
if(LUMENO_TESTS AND LUMENO_QEMU_AARCH64)
  set(with_tests ON)
  list(APPEND targets lumeno_book_tests lumeno_tools_tests)
endif()
lumeno_cross_build(aarch64 TOOLCHAIN aarch64-linux-gnu.cmake VIEWER lumeno
                   COPY ${PROJECT_BINARY_DIR}/lumeno-aarch64 WITH_TESTS ${with_tests}
                   TARGETS ${targets})
set(tree ${PROJECT_BINARY_DIR}/aarch64)

set(LUMENO_AARCH64_VIEWER ${PROJECT_BINARY_DIR}/lumeno-aarch64)
if(with_tests)
  set(LUMENO_AARCH64_TESTS ${tree})
endif()
install(PROGRAMS ${LUMENO_AARCH64_VIEWER} DESTINATION ${CMAKE_INSTALL_BINDIR})
