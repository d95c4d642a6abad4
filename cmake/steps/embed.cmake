# Writes files' bytes as C++ arrays into one header, so that the program
# carries the files and needs no copy of them at run time.
# cmake "-DINPUT=file;..." -DOUTPUT=header.h "-DNAME=identifier;..." [-DTABLA=identifier
#       -DLARGOS=identifier] -P embed.cmake
# With TABLA and LARGOS, the arrays in order also as a table of pointers to
# them and one of their sizes, for a caller that takes every file alike.
set(text "// Made by cmake/steps/embed.cmake; not to be edited.\n#pragma once\n")
foreach(input name IN ZIP_LISTS INPUT NAME)
  file(READ "${input}" bytes HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
  # Sixteen bytes a line (CMake's expressions have no counted repeats).
  string(REPEAT "0x..," 16 line)
  string(REGEX REPLACE "(${line})" "\\1\n  " bytes "${bytes}")
  get_filename_component(source "${input}" NAME)
  string(APPEND text "// ${source}\nconstexpr unsigned char ${name}[] = {\n  ${bytes}\n};\n")
endforeach()
if(DEFINED TABLA)
  list(JOIN NAME ", " punteros)
  list(TRANSFORM NAME PREPEND "sizeof " OUTPUT_VARIABLE largos)
  list(JOIN largos ", " largos)
  string(APPEND text "constexpr const void *${TABLA}[] = {${punteros}};\n"
                     "constexpr int ${LARGOS}[] = {${largos}};\n")
endif()
file(WRITE "${OUTPUT}" "${text}")
