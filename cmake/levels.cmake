# Levels: each source data/levels/level_NN.txt is compiled by levelc into a
# map file named by its level number, and the seventeen map files are packed
# into ${TUNDEL_RUN_DIR}/maps.dat with Allegro's dat tool, one DATA object per
# level named 0 to 16 (the game opens them as "maps.dat#N").
find_program(ALLEGRO_DAT_TOOL dat REQUIRED)

set(TUNDEL_LEVEL_COUNT 17)
set(TUNDEL_LEVEL_BUILD_DIR ${CMAKE_BINARY_DIR}/levels)
file(MAKE_DIRECTORY ${TUNDEL_LEVEL_BUILD_DIR})

set(tundel_level_maps)
set(tundel_level_names)
math(EXPR tundel_last_level "${TUNDEL_LEVEL_COUNT} - 1")
foreach(level RANGE ${tundel_last_level})
  if(level LESS 10)
    set(source ${CMAKE_SOURCE_DIR}/data/levels/level_0${level}.txt)
  else()
    set(source ${CMAKE_SOURCE_DIR}/data/levels/level_${level}.txt)
  endif()
  set(compiled ${TUNDEL_LEVEL_BUILD_DIR}/${level})
  add_custom_command(
    OUTPUT ${compiled}
    COMMAND levelc compile ${source} ${compiled}
    DEPENDS levelc ${source}
    COMMENT "Compiling level ${level}"
    VERBATIM)
  list(APPEND tundel_level_maps ${compiled})
  list(APPEND tundel_level_names ${level})
endforeach()

# The object names come from the file names (-k keeps them as they are);
# -s1 leaves out the grabber's dates and paths, so equal levels give an
# equal datafile.
add_custom_command(
  OUTPUT ${TUNDEL_RUN_DIR}/maps.dat
  COMMAND ${CMAKE_COMMAND} -E remove -f ${TUNDEL_RUN_DIR}/maps.dat
  COMMAND ${ALLEGRO_DAT_TOOL} ${TUNDEL_RUN_DIR}/maps.dat -s1 -k -t DATA -a ${tundel_level_names}
  DEPENDS ${tundel_level_maps}
  WORKING_DIRECTORY ${TUNDEL_LEVEL_BUILD_DIR}
  COMMENT "Packing the levels into maps.dat"
  VERBATIM)
add_custom_target(levels ALL DEPENDS ${TUNDEL_RUN_DIR}/maps.dat)
add_dependencies(tundel levels)
