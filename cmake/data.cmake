# The run folder: the game is started from here, with maps.dat and
# sprites7.dat beside it; log.txt and tundel.cfg are written here.
set(TUNDEL_RUN_DIR ${CMAKE_BINARY_DIR}/run)
file(MAKE_DIRECTORY ${TUNDEL_RUN_DIR})
include(${CMAKE_SOURCE_DIR}/cmake/levels.cmake OPTIONAL)
include(${CMAKE_SOURCE_DIR}/cmake/sprites.cmake OPTIONAL)
include(${CMAKE_SOURCE_DIR}/cmake/sounds.cmake OPTIONAL)
