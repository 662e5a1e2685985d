# cmake -DPROGRAM=<viewer.js> -DPARTS=<this folder> -DPAGE=<page.html> -P make_page.cmake
# Puts the style, the program and the page's script into page.html, each in place.
file(READ ${PARTS}/page.html page)
file(READ ${PARTS}/page.css style)
file(READ ${PARTS}/host.js host)
file(READ ${PROGRAM} program)
foreach(script program host)
  # Inside a script element nothing may close it early.
  string(FIND "${${script}}" "</script" closing)
  if(NOT closing EQUAL -1)
    message(FATAL_ERROR "${script} holds </script, which would end its element")
  endif()
endforeach()
string(REPLACE "@LUMENO_STYLE@" "${style}" page "${page}")
string(REPLACE "@LUMENO_HOST@" "${host}" page "${page}")
string(REPLACE "@LUMENO_VIEWER@" "${program}" page "${page}")
file(WRITE ${PAGE} "${page}")
