# Release builds are built for size (-Os): the viewer is copied into every published book.
# lumeno_speed_sources(target source...) names the sources of `target` that a reader waits
# on (a page turn, the first frame, a key) and builds them for speed (-O2) instead; the call
# goes in the folder of those sources; what such a source runs only once is [[gnu::cold]],
# built for size again. bench/ shows the figures of both. (-O2, not -O3: GCC 12's -O3
# reports string copies in its own headers as overlapping, -Wrestrict.)
function(lumeno_speed_sources target)
  set_source_files_properties(${ARGN} TARGET_DIRECTORY ${target}
                              PROPERTIES COMPILE_OPTIONS $<$<CONFIG:Release>:-O2>)
endfunction()
