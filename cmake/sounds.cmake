# The sound datafile sounds.dat, built from the text sources in data/sounds
# by sfxc, which synthesises every effect and tune into a WAV file and packs
# them with Allegro's dat tool as SAMP objects.

# The sound tools need no part of the game.
if(TARGET sfxc)
  set_property(TARGET sfxc PROPERTY LINK_LIBRARIES m)
  set_property(TARGET sfxc PROPERTY INCLUDE_DIRECTORIES "")
endif()
if(TARGET sound_sheet)
  set_property(TARGET sound_sheet PROPERTY LINK_LIBRARIES ${ALLEGRO_LIBRARY} m)
  set_property(TARGET sound_sheet PROPERTY INCLUDE_DIRECTORIES ${ALLEGRO_INCLUDE_DIR})
endif()

file(GLOB TUNDEL_SOUND_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/data/sounds/*.sfx ${CMAKE_SOURCE_DIR}/data/sounds/*.score)
add_custom_command(
  OUTPUT ${TUNDEL_RUN_DIR}/sounds.dat
  COMMAND sfxc ${CMAKE_SOURCE_DIR}/data/sounds ${TUNDEL_RUN_DIR}/sounds.dat
          ${CMAKE_BINARY_DIR}/sounds-work ${TUNDEL_DAT_TOOL}
  DEPENDS sfxc ${TUNDEL_SOUND_SOURCES}
  COMMENT "Building sounds.dat"
  VERBATIM)
add_custom_target(sounds ALL DEPENDS ${TUNDEL_RUN_DIR}/sounds.dat)

# The sound sheet: every sound of sounds.dat as a WAV file in sound-review/
# and their waveforms, names and lengths on one picture.
add_custom_target(sound_review
  COMMAND sound_sheet ${TUNDEL_RUN_DIR}/sounds.dat ${CMAKE_BINARY_DIR}/sound-review
  DEPENDS sounds sound_sheet
  COMMENT "Writing sound-review/"
  VERBATIM)

function(tundel_sounds_test_deps)
  if(TARGET test_sounds_dat)
    add_dependencies(test_sounds_dat sounds)
  endif()
endfunction()
cmake_language(DEFER CALL tundel_sounds_test_deps)
