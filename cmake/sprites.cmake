# The sprite datafile sprites7.dat, built from the text sources in
# data/sprites by spritec, which draws every frame into a BMP and packs them
# with Allegro's dat tool (part of liballegro4-dev).
find_program(TUNDEL_DAT_TOOL dat)
if(NOT TUNDEL_DAT_TOOL)
  message(FATAL_ERROR "Allegro's dat tool was not found; install liballegro4-dev")
endif()

# The picture tools need Allegro alone: keep them building even while the
# game's own code does not.
foreach(tool spritec contact_sheet)
  if(TARGET ${tool})
    set_property(TARGET ${tool} PROPERTY LINK_LIBRARIES ${ALLEGRO_LIBRARY} m)
    set_property(TARGET ${tool} PROPERTY INCLUDE_DIRECTORIES ${ALLEGRO_INCLUDE_DIR})
  endif()
endforeach()

tundel_compiled_datafile(sprites spritec sprites sprites7.dat *.anim *.txt)

# The contact sheet: every animation of sprites7.dat on one picture.
add_custom_target(sprite_sheet
  COMMAND contact_sheet ${TUNDEL_RUN_DIR}/sprites7.dat ${CMAKE_BINARY_DIR}/contact_sheet.bmp
  DEPENDS sprites contact_sheet
  COMMENT "Drawing contact_sheet.bmp"
  VERBATIM)

# The datafile test reads run/sprites7.dat: build it first. The test target
# is made later, by tests/CMakeLists.txt.
function(tundel_sprites_test_deps)
  if(TARGET test_sprites_dat)
    add_dependencies(test_sprites_dat sprites)
  endif()
endfunction()
cmake_language(DEFER CALL tundel_sprites_test_deps)
