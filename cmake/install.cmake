# The installed game, laid out as Debian's games are (paths under the prefix):
#   games/sparkwire                         the launcher a player types
#   lib/games/sparkwire/sparkwire           the program itself
#   share/games/sparkwire/                  font.ttf and sounds/*.wav
#   share/applications/sparkwire.desktop    the desktop menu entry
#   share/icons/hicolor/NxN/apps/sparkwire.png
#   share/metainfo/org.sparkwire.sparkwire.metainfo.xml
#   share/man/man6/sparkwire.6.gz
#   share/doc/sparkwire/copyright, changelog.gz
# and the Debian package made from it: `cpack -G DEB` in a build tree
# configured with -DCMAKE_INSTALL_PREFIX=/usr -DSPARKWIRE_TESTS=OFF and
# Debian's build flags (tools/package.sh does that).

option(SPARKWIRE_SYSTEM_FONT
  "Install font.ttf as a link to the system's DejaVu Sans Bold instead of a copy" ON)

set(SPARKWIRE_APP_ID org.sparkwire.sparkwire)
set(SPARKWIRE_LAUNCHER_DIR games)
set(SPARKWIRE_PROGRAM_DIR lib/games/sparkwire)
set(SPARKWIRE_DATA_DIR share/games/sparkwire)
set(SPARKWIRE_DOC_DIR share/doc/sparkwire)
set(SPARKWIRE_MAINTAINER "Sparkwire developers <maintainers@sparkwire.org>" CACHE STRING
  "The Debian package's maintainer, as NAME <ADDRESS>")
set(INSTALL_STAGE ${GENERATED_DIR}/install)
file(MAKE_DIRECTORY ${INSTALL_STAGE})

# The release is the changelog's newest entry (dist/changelog, in Debian's
# format): its version must be the project's, and its date is the release
# date that the manual page and the AppStream metadata give.
set(CHANGELOG ${CMAKE_SOURCE_DIR}/dist/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CHANGELOG})
file(STRINGS ${CHANGELOG} changelog_lines)
list(GET changelog_lines 0 changelog_head)
string(REGEX MATCH "^sparkwire \\(([^)]*)\\) " changelog_head "${changelog_head}")
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "dist/changelog's newest entry is not for version ${PROJECT_VERSION}")
endif()
set(SPARKWIRE_RELEASE_DATE)
foreach(line IN LISTS changelog_lines)
  # The first sign-off line: " -- NAME <ADDRESS>  Wed, 16 Dec 2026 12:00:00 +0000"
  if(line MATCHES "^ -- .*>  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    set(day ${CMAKE_MATCH_1})
    set(year ${CMAKE_MATCH_3})
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    list(FIND months ${CMAKE_MATCH_2} month)
    math(EXPR month "${month} + 1")
    string(REGEX REPLACE "^([1-9])$" "0\\1" month "${month}")
    string(REGEX REPLACE "^([1-9])$" "0\\1" day "${day}")
    set(SPARKWIRE_RELEASE_DATE ${year}-${month}-${day})
    break()
  endif()
endforeach()
if(NOT SPARKWIRE_RELEASE_DATE MATCHES "^[0-9]+-[01][0-9]-[0-3][0-9]$")
  message(FATAL_ERROR "dist/changelog's newest entry has no date line Debian's tools can read")
endif()

# The launcher finds the program and the data beside itself, so an unpacked
# or relocated tree runs as well as an installed one.
file(RELATIVE_PATH PROGRAM_FROM_LAUNCHER /${SPARKWIRE_LAUNCHER_DIR} /${SPARKWIRE_PROGRAM_DIR})
file(RELATIVE_PATH DATA_FROM_LAUNCHER /${SPARKWIRE_LAUNCHER_DIR} /${SPARKWIRE_DATA_DIR})
set(LAUNCHER_PATH ${CMAKE_INSTALL_PREFIX}/${SPARKWIRE_LAUNCHER_DIR}/sparkwire)
configure_file(dist/sparkwire.in ${INSTALL_STAGE}/sparkwire.in @ONLY)
configure_file(dist/sparkwire.desktop.in ${INSTALL_STAGE}/sparkwire.desktop @ONLY)
configure_file(dist/sparkwire.metainfo.xml.in ${INSTALL_STAGE}/${SPARKWIRE_APP_ID}.metainfo.xml @ONLY)
configure_file(dist/sparkwire.6.in ${INSTALL_STAGE}/sparkwire.6.in @ONLY)
configure_file(dist/copyright ${INSTALL_STAGE}/copyright COPYONLY)

# The controls in --help and in the manual page, from the table of controls.
add_custom_command(
  OUTPUT ${INSTALL_STAGE}/sparkwire
  COMMAND sparkwire-controls fill ${CONTROLS_TABLE} help ${INSTALL_STAGE}/sparkwire.in
          ${INSTALL_STAGE}/sparkwire
  DEPENDS sparkwire-controls ${CONTROLS_TABLE} ${INSTALL_STAGE}/sparkwire.in)
add_custom_command(
  OUTPUT ${INSTALL_STAGE}/sparkwire.6
  COMMAND sparkwire-controls fill ${CONTROLS_TABLE} man ${INSTALL_STAGE}/sparkwire.6.in
          ${INSTALL_STAGE}/sparkwire.6
  DEPENDS sparkwire-controls ${CONTROLS_TABLE} ${INSTALL_STAGE}/sparkwire.6.in)

# Man pages and the changelog go compressed, without a name or time stamp,
# so the same text gives the same bytes.
add_custom_command(
  OUTPUT ${INSTALL_STAGE}/sparkwire.6.gz
  COMMAND gzip -9nc ${INSTALL_STAGE}/sparkwire.6 > ${INSTALL_STAGE}/sparkwire.6.gz
  DEPENDS ${INSTALL_STAGE}/sparkwire.6
  VERBATIM)
add_custom_command(
  OUTPUT ${INSTALL_STAGE}/changelog.gz
  COMMAND gzip -9nc ${CHANGELOG} > ${INSTALL_STAGE}/changelog.gz
  DEPENDS ${CHANGELOG}
  VERBATIM)
add_custom_target(install-data ALL DEPENDS ${INSTALL_STAGE}/sparkwire ${INSTALL_STAGE}/sparkwire.6.gz
                  ${INSTALL_STAGE}/changelog.gz ${ICON_FILES})

install(TARGETS sparkwire RUNTIME DESTINATION ${SPARKWIRE_PROGRAM_DIR})
# A stripped install (`cmake --install --strip`, and so the package) also
# drops the compiler's notes, as Debian's dh_strip does.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                            --strip-unneeded
                            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${SPARKWIRE_PROGRAM_DIR}/sparkwire\"
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()")
install(PROGRAMS ${INSTALL_STAGE}/sparkwire DESTINATION ${SPARKWIRE_LAUNCHER_DIR})
install(FILES ${SOUND_FILES} DESTINATION ${SPARKWIRE_DATA_DIR}/sounds)
if(SPARKWIRE_SYSTEM_FONT)
  install(CODE "set(SPARKWIRE_FONT_SOURCE [[${FONT_SOURCE}]])
set(SPARKWIRE_FONT_DIR [[${SPARKWIRE_DATA_DIR}]])")
  install(SCRIPT cmake/install_font_link.cmake)
else()
  install(FILES ${FONT_SOURCE} DESTINATION ${SPARKWIRE_DATA_DIR} RENAME font.ttf)
  install(FILES assets/font-licence.txt DESTINATION ${SPARKWIRE_DOC_DIR})
endif()
install(FILES ${INSTALL_STAGE}/sparkwire.desktop DESTINATION share/applications)
foreach(size IN LISTS ICON_SIZES)
  install(FILES ${GENERATED_DIR}/icons/sparkwire-${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME sparkwire.png)
endforeach()
install(FILES ${INSTALL_STAGE}/${SPARKWIRE_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${INSTALL_STAGE}/sparkwire.6.gz DESTINATION share/man/man6)
install(FILES ${INSTALL_STAGE}/copyright ${INSTALL_STAGE}/changelog.gz DESTINATION ${SPARKWIRE_DOC_DIR})

# --- the Debian package ---
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sparkwire)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_PACKAGE_CONTACT "${SPARKWIRE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "puzzle game: turn wire tiles to light the bulbs")
set(CPACK_PACKAGE_DESCRIPTION "Each row of a 6 x 9 board of wire tiles has a powered plug at its left end
and a bulb at its right end. Turn the tiles so that wire joins a live plug to
an unlit bulb: the circuit closes and vanishes, the bulb lights up, and new
tiles drop in. Three modes: Classic stages against a draining energy bar,
endless Gambit under a sweeping band of locks, and Arcade, where single tiles
fall from above.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The SDL 1.2 the game is made for is the compatibility layer over SDL 2 (the
# library dependencies alone would let the old classic library in).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl1.2-compat-shim")
if(SPARKWIRE_SYSTEM_FONT)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", fonts-dejavu-core")
endif()
# xprop and xdpyinfo tell the launcher the screen's size.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS x11-utils)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
# Lintian's overrides, with the reasons for them, belong to the package
# alone: they are a component that a plain `cmake --install` leaves out and
# the package takes in with the rest.
install(FILES dist/lintian-overrides DESTINATION share/lintian/overrides RENAME sparkwire
        COMPONENT debian EXCLUDE_FROM_ALL)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${CMAKE_INSTALL_DEFAULT_COMPONENT_NAME} debian)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
include(CPack)
