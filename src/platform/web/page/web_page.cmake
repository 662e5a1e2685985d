# The web viewer's page: the program, made one self-contained script by emscripten, put into
# page.html with the page's style and script, as one file that loads nothing from elsewhere.
#
# lumeno_web_page(<program> <target> <page>) links <program> for the page and makes <page>
# by the target <target>.
set(LUMENO_PAGE_DIR ${CMAKE_CURRENT_LIST_DIR})
function(lumeno_web_page program target page)
  # Asyncify: the viewer's loops wait for input as on every other system (modal boxes nest
  # inside each other), each wait handing the browser back its thread; see README.md here.
  target_link_options(${program} PRIVATE
    -sSINGLE_FILE=1 -sMODULARIZE=1 -sEXPORT_NAME=LumenoViewer -sENVIRONMENT=web
    -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536 -sALLOW_MEMORY_GROWTH=1
    -sEXPORTED_RUNTIME_METHODS=stringToUTF8,UTF8ToString
    # A fault names the code that raised it (__builtin_return_address) as on other systems.
    -sUSE_OFFSET_CONVERTER=1)
  set(parts ${LUMENO_PAGE_DIR}/page.html ${LUMENO_PAGE_DIR}/page.css ${LUMENO_PAGE_DIR}/host.js)
  add_custom_command(OUTPUT ${page}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}> -DPARTS=${LUMENO_PAGE_DIR}
            -DPAGE=${page} -P ${LUMENO_PAGE_DIR}/make_page.cmake
    DEPENDS ${program} ${parts} ${LUMENO_PAGE_DIR}/make_page.cmake
    COMMENT "Making the web page ${page}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${page})
endfunction()
