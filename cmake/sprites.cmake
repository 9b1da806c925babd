# The sprite datafile sprites7.dat, built from the text sources in
# data/sprites by spritec, which draws every frame into a BMP and packs them
# with Allegro's dat tool (part of liballegro4-dev).
find_program(TUNDEL_DAT_TOOL dat)
if(NOT TUNDEL_DAT_TOOL)
  message(FATAL_ERROR "Allegro's dat tool was not found; install liballegro4-dev")
endif()

tundel_compiled_datafile(sprites spritec sprites sprites7.dat *.anim *.txt)

# The contact sheet: every animation of sprites7.dat on one picture.
add_custom_target(sprite_sheet
  COMMAND contact_sheet ${TUNDEL_RUN_DIR}/sprites7.dat ${CMAKE_BINARY_DIR}/contact_sheet.bmp
  DEPENDS sprites contact_sheet
  COMMENT "Drawing contact_sheet.bmp"
  VERBATIM)
