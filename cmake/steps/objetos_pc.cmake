# Writes objetos.pc at install time, with the prefix it is installed under:
# `cmake --install --prefix` and CPack can name another prefix than the one
# configured. The prefix is written as it is, so pkg-config's output names
# no path through "..".
#
# Set by the install(CODE) that includes this file:
#   OBJETOS_PC_TEMPLATE  the module with every configure-time name filled in,
#                        @OBJETOS_PC_PREFIX@ left for now
#   OBJETOS_PC_FOLDER    its destination under the prefix

set(_prefix "${CMAKE_INSTALL_PREFIX}")
string(REGEX REPLACE "/+$" "" _prefix "${_prefix}")
if(_prefix STREQUAL "")
  set(_prefix /)
endif()
# pkg-config splits its flags at blanks and takes a backslash as an escape.
string(REGEX REPLACE "([ \t\\\\])" "\\\\\\1" OBJETOS_PC_PREFIX "${_prefix}")
file(READ "${OBJETOS_PC_TEMPLATE}" _module)
string(CONFIGURE "${_module}" _module @ONLY)
include("${CMAKE_CURRENT_LIST_DIR}/instalar_texto.cmake")
instalar_texto("${_prefix}/${OBJETOS_PC_FOLDER}/objetos.pc" "${_module}")
