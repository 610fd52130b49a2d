# Run when installing (after SPARKWIRE_FONT_SOURCE and SPARKWIRE_FONT_DIR are
# set): makes the installed font.ttf a link to the system's font.
#
# The link is relative where the prefix also holds the system's font (a
# package for /usr), so that it keeps leading to the font from a staging
# folder, an unpacked package or a system mounted elsewhere, as Debian asks
# of links within one top-level folder. Under any other prefix (~/.local,
# /opt/sparkwire) a relative link would lead nowhere, so it is absolute.
# This is decided here and not when configuring, because
# `cmake --install --prefix` can choose another prefix after that.
# The prefix without its trailing slashes, as CMake's own install rules use
# it: empty for the root.
set(prefix "")
if(CMAKE_INSTALL_PREFIX)
  get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
  string(REGEX REPLACE "/+$" "" prefix "${prefix}")
endif()
set(link_dir "${prefix}/${SPARKWIRE_FONT_DIR}")
string(LENGTH "${prefix}/" prefix_length)
string(SUBSTRING "${SPARKWIRE_FONT_SOURCE}" 0 ${prefix_length} font_start)
if(font_start STREQUAL "${prefix}/")
  file(RELATIVE_PATH target "${link_dir}" "${SPARKWIRE_FONT_SOURCE}")
else()
  set(target "${SPARKWIRE_FONT_SOURCE}")
endif()

set(link "$ENV{DESTDIR}${link_dir}/font.ttf")
message(STATUS "Installing: ${link} -> ${target}")
file(MAKE_DIRECTORY "$ENV{DESTDIR}${link_dir}")
file(REMOVE "${link}")
file(CREATE_LINK "${target}" "${link}" SYMBOLIC)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${link}")
