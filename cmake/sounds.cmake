# The sound datafile sounds.dat, built from the text sources in data/sounds
# by sfxc, which synthesises every effect and tune into a WAV file and packs
# them with Allegro's dat tool as SAMP objects.

tundel_compiled_datafile(sounds sfxc sounds sounds.dat *.sfx *.score)

# The sound sheet: every sound of sounds.dat as a WAV file in sound-review/
# and their waveforms, spectra, names, lengths and measures on one picture.
add_custom_target(sound_review
  COMMAND sound_sheet ${TUNDEL_RUN_DIR}/sounds.dat ${CMAKE_BINARY_DIR}/sound-review
  DEPENDS sounds sound_sheet
  COMMENT "Writing sound-review/"
  VERBATIM)

# The test of sounds.dat also runs sfxc and shares its measures.
function(tundel_sounds_test_deps)
  if(TARGET test_sounds_dat)
    add_dependencies(test_sounds_dat sounds sfxc)
    target_include_directories(test_sounds_dat PRIVATE ${CMAKE_SOURCE_DIR}/tools)
    target_compile_definitions(test_sounds_dat PRIVATE SFXC_PATH="$<TARGET_FILE:sfxc>")
  endif()
endfunction()
cmake_language(DEFER CALL tundel_sounds_test_deps)
