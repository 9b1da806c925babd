# The run folder: the game is started from here, with maps.dat and
# sprites7.dat beside it; log.txt and tundel.cfg are written here.
set(TUNDEL_RUN_DIR ${CMAKE_BINARY_DIR}/run)
file(MAKE_DIRECTORY ${TUNDEL_RUN_DIR})

# A datafile of the run folder made by one of the data compilers from the
# text sources in data/<folder>: `tool` is called with that folder, the
# datafile, a work folder in the build and Allegro's dat tool, and the
# target `name` builds it. The remaining arguments are the source patterns.
function(tundel_compiled_datafile name tool folder datafile)
  list(TRANSFORM ARGN PREPEND ${CMAKE_SOURCE_DIR}/data/${folder}/ OUTPUT_VARIABLE patterns)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
  add_custom_command(
    OUTPUT ${TUNDEL_RUN_DIR}/${datafile}
    COMMAND ${tool} ${CMAKE_SOURCE_DIR}/data/${folder} ${TUNDEL_RUN_DIR}/${datafile}
            ${CMAKE_BINARY_DIR}/${name}-work ${TUNDEL_DAT_TOOL}
    DEPENDS ${tool} ${sources}
    COMMENT "Building ${datafile}"
    VERBATIM)
  add_custom_target(${name} ALL DEPENDS ${TUNDEL_RUN_DIR}/${datafile})
endfunction()

include(${CMAKE_SOURCE_DIR}/cmake/levels.cmake OPTIONAL)
include(${CMAKE_SOURCE_DIR}/cmake/sprites.cmake OPTIONAL)
include(${CMAKE_SOURCE_DIR}/cmake/sounds.cmake OPTIONAL)
