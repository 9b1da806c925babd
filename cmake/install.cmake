# cmake --install (any prefix, DESTDIR honoured) and the Debian packages:
#   bin/tundel, bin/tundel-edit        the programs, stripped
#   share/games/tundel/*.dat           every datafile the build puts in run/
#   share/applications/<program>.desktop   Exec names the installed program
#   share/icons/hicolor/NxN/apps/tundel.png   the hero, drawn from sprites7.dat
#   share/metainfo/<id>.metainfo.xml   AppStream
#   share/man/man6/<program>.6.gz
#   share/doc/tundel/                  the player's README, copyright, changelog
#   share/doc/tundel-data/             copyright, changelog
# Two components: "data" (the datafiles, the same on every architecture:
# the tundel-data package) and "game" (everything else: the tundel package).
# The packages: `cpack -G DEB` in the build folder (scripts/package.sh).
# A prefix install is undone by scripts/uninstall.sh (or the uninstall
# target), which reads the build's install_manifest.txt.

set(TUNDEL_APPSTREAM_ID "io.github.tundel.tundel" CACHE STRING "AppStream component id")
set(TUNDEL_HOMEPAGE "https://github.com/tundel/tundel" CACHE STRING "The project's home page")
set(TUNDEL_MAINTAINER "The Tundel developers <tundel-team@users.noreply.github.com>" CACHE STRING
    "Who answers for the packages")
set(TUNDEL_INSTALLED_DATA ${CMAKE_INSTALL_FULL_DATADIR}/games/tundel)
set(TUNDEL_INSTALLED_BIN ${CMAKE_INSTALL_FULL_BINDIR})
set(TUNDEL_DIST ${CMAKE_SOURCE_DIR}/dist)
set(TUNDEL_DIST_BUILD ${CMAKE_BINARY_DIR}/dist)
file(MAKE_DIRECTORY ${TUNDEL_DIST_BUILD})
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME game)
find_program(GZIP_TOOL gzip REQUIRED)

# One program: its binary, and its desktop entry and manual page when dist/
# has them (dist/<program>.desktop.in, dist/<program>.6.in). A second program
# needs one more call at the end of this file.
function(tundel_install_program program)
  install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # Installed without debug information, whether or not --strip is given,
  # and without the compiler's notes (as Debian's dh_strip does).
  if(CMAKE_STRIP)
    install(CODE "execute_process(COMMAND \"${CMAKE_STRIP}\"
      --remove-section=.comment --remove-section=.note
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\"
      RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR \"Could not strip ${program}\")
    endif()")
  endif()
  if(EXISTS ${TUNDEL_DIST}/${program}.desktop.in)
    configure_file(${TUNDEL_DIST}/${program}.desktop.in ${TUNDEL_DIST_BUILD}/${program}.desktop @ONLY)
    install(FILES ${TUNDEL_DIST_BUILD}/${program}.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  endif()
  if(EXISTS ${TUNDEL_DIST}/${program}.6.in)
    configure_file(${TUNDEL_DIST}/${program}.6.in ${TUNDEL_DIST_BUILD}/${program}.6 @ONLY)
    add_custom_command(
      OUTPUT ${TUNDEL_DIST_BUILD}/${program}.6.gz
      COMMAND ${GZIP_TOOL} -9nkf ${TUNDEL_DIST_BUILD}/${program}.6
      DEPENDS ${TUNDEL_DIST_BUILD}/${program}.6 ${TUNDEL_DIST}/${program}.6.in
      VERBATIM)
    add_custom_target(${program}_man ALL DEPENDS ${TUNDEL_DIST_BUILD}/${program}.6.gz)
    install(FILES ${TUNDEL_DIST_BUILD}/${program}.6.gz
            DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  endif()
endfunction()

set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME data)
# The data: every datafile in run/, so a new one (sounds.dat...) is
# installed without a change here. Logs, settings and screenshots of runs
# from that folder are not.
install(CODE "
  file(GLOB tundel_datafiles \"${TUNDEL_RUN_DIR}/*.dat\")
  if(NOT tundel_datafiles)
    message(FATAL_ERROR \"No datafiles in ${TUNDEL_RUN_DIR}: build the game first\")
  endif()
  file(INSTALL \${tundel_datafiles}
       DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/games/tundel\"
       PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
")

set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME game)

# Icons: the standing hero from the built sprite datafile, scaled up by
# whole pixels.
find_program(CONVERT_TOOL convert REQUIRED)
set(TUNDEL_ICON_SIZES 16 32 48 64 128 256)
set(tundel_icons)
foreach(size ${TUNDEL_ICON_SIZES})
  set(dir ${CMAKE_BINARY_DIR}/icons/${size}x${size}/apps)
  set(png ${dir}/tundel.png)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND icon ${TUNDEL_RUN_DIR}/sprites7.dat ${size} ${dir}/tundel.pam
    COMMAND ${CONVERT_TOOL} ${dir}/tundel.pam -strip PNG32:${png}
    COMMAND ${CMAKE_COMMAND} -E remove ${dir}/tundel.pam
    DEPENDS icon ${TUNDEL_RUN_DIR}/sprites7.dat
    COMMENT "Drawing the ${size}x${size} icon"
    VERBATIM)
  list(APPEND tundel_icons ${png})
endforeach()
add_custom_target(icons ALL DEPENDS ${tundel_icons})
# sprites7.dat is made by the sprites target alone: without this ordering
# the Makefile generator copies its rule into this target, and two spritec
# runs write into one work folder at the same time.
add_dependencies(icons sprites)
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor
        FILES_MATCHING PATTERN "*.png")

# AppStream metadata.
configure_file(${TUNDEL_DIST}/tundel.metainfo.xml.in
               ${TUNDEL_DIST_BUILD}/${TUNDEL_APPSTREAM_ID}.metainfo.xml @ONLY)
install(FILES ${TUNDEL_DIST_BUILD}/${TUNDEL_APPSTREAM_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Documents: the player's README, the copyright file and the changelog
# (gzipped, as Debian's policy has it), in each package's folder.
foreach(doc README changelog)
  add_custom_command(
    OUTPUT ${TUNDEL_DIST_BUILD}/${doc}.gz
    COMMAND ${GZIP_TOOL} -9nc ${TUNDEL_DIST}/${doc} > ${TUNDEL_DIST_BUILD}/${doc}.gz
    DEPENDS ${TUNDEL_DIST}/${doc})
endforeach()
add_custom_target(changelog ALL DEPENDS ${TUNDEL_DIST_BUILD}/changelog.gz ${TUNDEL_DIST_BUILD}/README.gz)
install(FILES ${TUNDEL_DIST_BUILD}/README.gz ${TUNDEL_DIST}/copyright
              ${TUNDEL_DIST_BUILD}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${TUNDEL_DIST}/copyright ${TUNDEL_DIST_BUILD}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tundel-data COMPONENT data)

# The programs.
tundel_install_program(tundel)
tundel_install_program(tundel-edit)

# Undoing a prefix install.
add_custom_target(uninstall
  COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/uninstall.sh ${CMAKE_BINARY_DIR}
  COMMENT "Removing what cmake --install put in ${CMAKE_INSTALL_PREFIX}"
  VERBATIM)

# The Debian packages: tundel (the programs, for one architecture) and
# tundel-data (the datafiles, for all).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tundel)
set(CPACK_PACKAGE_VERSION 0.81)
set(CPACK_PACKAGE_VENDOR "The Tundel developers")
set(CPACK_PACKAGE_CONTACT "${TUNDEL_MAINTAINER}")
# Each package's description begins with its own summary line (a summary
# set here would be put before both).
set(TUNDEL_DESCRIPTION
    "Tundel walks on ice, freezes baddies into ice cubes with his breath,
kicks the cubes so that they slide, raises ice pillars to stop them and
bridges water by sinking cubes into it. Seventeen levels, three lives and
a score carried from level to level.")
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game data)
set(CPACK_DEBIAN_GAME_PACKAGE_NAME tundel)
set(CPACK_DEBIAN_GAME_DESCRIPTION "arcade puzzle game on ice
${TUNDEL_DESCRIPTION}
.
This package holds the game and its level editor.")
set(CPACK_DEBIAN_DATA_PACKAGE_NAME tundel-data)
set(CPACK_DEBIAN_DATA_DESCRIPTION "arcade puzzle game on ice - data
${TUNDEL_DESCRIPTION}
.
This package holds the game's levels, pictures and sounds.")
set(CPACK_DEBIAN_DATA_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "tundel-data (= ${CPACK_PACKAGE_VERSION})")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TUNDEL_HOMEPAGE}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# dpkg-shlibdeps finds the Allegro 4 runtime library (liballegro4.4) and the
# C and C++ runtimes from what the programs link.
set(CPACK_DEBIAN_GAME_PACKAGE_SHLIBDEPS ON)
# xmessage shows the game's message boxes.
set(CPACK_DEBIAN_GAME_PACKAGE_RECOMMENDS "x11-utils")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# `make package_source` packs the sources alone (scripts/package.sh
# --source makes the same archive from the commit's tracked files).
set(CPACK_SOURCE_GENERATOR TXZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME tundel-${CPACK_PACKAGE_VERSION})
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git" "/build[^/]*/" "/\\\\.cache/" "~$")
include(CPack)
