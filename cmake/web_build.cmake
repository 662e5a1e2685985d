# The viewer once more for web browsers: a second configure of this same source tree with
# emscripten, in build/web, whose one self-contained page is copied out as
# build/lumeno-reader.html (the target web_reader).
#
# Sets LUMENO_WEB_READER (the page's path); it stays empty when emscripten is missing.
set(LUMENO_WEB_READER "")

find_program(LUMENO_EMXX em++)
if(NOT LUMENO_EMXX OR NOT EXISTS /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
  message(STATUS "No web viewer: emscripten is missing (scripts/install-deps.sh installs it)")
  return()
endif()

include(${CMAKE_CURRENT_LIST_DIR}/cross_build.cmake)
lumeno_cross_build(web TOOLCHAIN emscripten.cmake VIEWER lumeno-reader.html
                   COPY ${PROJECT_BINARY_DIR}/lumeno-reader.html WITH_TESTS OFF
                   TARGETS lumeno_reader_page)
add_custom_target(web_reader)
add_dependencies(web_reader lumeno_web)
set(LUMENO_WEB_READER ${PROJECT_BINARY_DIR}/lumeno-reader.html)
set_target_properties(web_reader PROPERTIES LUMENO_PATH ${LUMENO_WEB_READER})
# Beside the publisher, which takes it for --arch web.
install(FILES ${LUMENO_WEB_READER} DESTINATION ${CMAKE_INSTALL_BINDIR})
