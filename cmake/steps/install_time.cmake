# The parts of the installation that depend on where it goes, run at install
# time: `cmake --install --prefix` and CPack can name another prefix than the
# one configured, so nothing here is decided at configure time.
#
# Set by the install(CODE) that includes this file:
#   CLOCK_DESKTOP_TEMPLATE  the desktop entry template
#   CLOCK_MAN_TEMPLATE      the clock's manual page template
#   CLOCK_FONT              the font the asset folder's setam.ttf names
#   CLOCK_BINDIR, CLOCK_LIBEXECDIR, CLOCK_ASSETDIR, CLOCK_APPSDIR, CLOCK_MANDIR
#                           destinations under the prefix
#   CLOCK_LAUNCHER          the launcher's file name in CLOCK_BINDIR

include("${CMAKE_CURRENT_LIST_DIR}/instalar_texto.cmake")

set(_prefix "${CMAKE_INSTALL_PREFIX}")
string(REGEX REPLACE "/+$" "" _prefix "${_prefix}")
if(_prefix MATCHES "[\n\r]")
  message(FATAL_ERROR "The install prefix holds a line break; a desktop entry cannot name it.")
endif()
set(_launcher "${_prefix}/${CLOCK_BINDIR}/${CLOCK_LAUNCHER}")
set(_assets "${_prefix}/${CLOCK_ASSETDIR}")

# --- setam.ttf: a link to the font of the Debian package, never a copy of our own.
# Relative when the font lies under the same prefix (/usr in the package), so
# the link also holds inside DESTDIR staging; absolute otherwise.
if(NOT EXISTS "${CLOCK_FONT}")
  message(WARNING "${CLOCK_FONT} is missing here; setam.ttf will name it all the same.")
endif()
string(FIND "${CLOCK_FONT}" "${_prefix}/" _at)
if(_at EQUAL 0)
  file(RELATIVE_PATH _font_target "${_assets}" "${CLOCK_FONT}")
else()
  set(_font_target "${CLOCK_FONT}")
endif()
set(_font_link "$ENV{DESTDIR}${_assets}/setam.ttf")
message(STATUS "Installing: ${_font_link} -> ${_font_target}")
file(MAKE_DIRECTORY "$ENV{DESTDIR}${_assets}")
file(REMOVE "${_font_link}")
file(CREATE_LINK "${_font_target}" "${_font_link}" SYMBOLIC)
# The manifest names every file as installed, without DESTDIR.
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${_assets}/setam.ttf")

# --- clock.desktop, with the installed paths written in.
# A string value escapes the backslash; an Exec argument with a reserved
# character is double-quoted, with ", `, $ and \ escaped inside the quotes,
# and a literal % is doubled. The string escaping applies on top of both.
function(_desktop_string out value)
  string(REPLACE "\\" "\\\\" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()
function(_desktop_argument out value)
  string(REPLACE "%" "%%" value "${value}")
  if(value MATCHES "[] \t\"'\\\\><~|&;$*?#()`[]")
    string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" value "${value}")
    set(value "\"${value}\"")
  endif()
  _desktop_string(value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

_desktop_argument(CLOCK_DESKTOP_EXEC "${_launcher}")
_desktop_string(CLOCK_DESKTOP_TRYEXEC "${_launcher}")
_desktop_string(CLOCK_DESKTOP_PATH "${_assets}")
file(READ "${CLOCK_DESKTOP_TEMPLATE}" _entry)
string(CONFIGURE "${_entry}" _entry @ONLY)
instalar_texto("${_prefix}/${CLOCK_APPSDIR}/clock.desktop" "${_entry}")

# --- clock.1, with the installed paths written in, compressed.
# In the page a backslash is \e, a double quote inside a quoted argument is
# doubled, a hyphen is \-, and a line may break after each slash.
function(_man_path out value)
  string(REPLACE "\\" "\\e" value "${value}")
  string(REPLACE "\"" "\"\"" value "${value}")
  string(REPLACE "-" "\\-" value "${value}")
  string(REPLACE "/" "/\\:" value "${value}")
  set(${out} "\"${value}\"" PARENT_SCOPE)
endfunction()

_man_path(CLOCK_MAN_BIN "${_launcher}")
_man_path(CLOCK_MAN_LIBEXEC "${_prefix}/${CLOCK_LIBEXECDIR}/clock")
_man_path(CLOCK_MAN_ASSETS "${_assets}")
_man_path(CLOCK_MAN_APPS "${_prefix}/${CLOCK_APPSDIR}/clock.desktop")
_man_path(CLOCK_MAN_FONT "${CLOCK_FONT}")
file(READ "${CLOCK_MAN_TEMPLATE}" _page)
string(CONFIGURE "${_page}" _page @ONLY)
instalar_texto("${_prefix}/${CLOCK_MANDIR}/man1/clock.1" "${_page}" GZIP)
