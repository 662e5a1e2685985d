# One more configure of this same source tree with a cross toolchain, as an external project
# that every build asks again (the inner tree knows the sources' dependencies); the viewer it
# makes is copied out beside the build machine's own.
#
# lumeno_cross_build(<name> TOOLCHAIN <file> VIEWER <file in the tree> COPY <path>
#                    WITH_TESTS <ON|OFF> TARGETS <target>...)
# makes the target lumeno_<name> in build/<name>.
include(ExternalProject)
function(lumeno_cross_build name)
  cmake_parse_arguments(ARG "" "TOOLCHAIN;VIEWER;COPY;WITH_TESTS" "TARGETS" ${ARGN})
  set(tree ${PROJECT_BINARY_DIR}/${name})
  # Under make, $(MAKE) shares the outer build's job slots.
  if(CMAKE_GENERATOR MATCHES "Make")
    set(build_command $(MAKE) ${ARG_TARGETS})
  else()
    set(build_command ${CMAKE_COMMAND} --build <BINARY_DIR> --target ${ARG_TARGETS})
  endif()
  ExternalProject_Add(lumeno_${name}
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    PREFIX ${PROJECT_BINARY_DIR}/${name}-steps
    BINARY_DIR ${tree}
    CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/${ARG_TOOLCHAIN}
               -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
               -DLUMENO_WERROR=${LUMENO_WERROR}
               -DLUMENO_TESTS=${ARG_WITH_TESTS}
               -DLUMENO_BENCH=OFF
    BUILD_COMMAND ${build_command}
    BUILD_ALWAYS ON
    INSTALL_COMMAND ${CMAKE_COMMAND} -E copy_if_different ${tree}/${ARG_VIEWER} ${ARG_COPY}
    BUILD_BYPRODUCTS ${ARG_COPY})
endfunction()
