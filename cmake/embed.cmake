# Writes a file's bytes as a C++ array into a header, so that the program
# carries the file and needs no copy of it at run time.
# cmake -DINPUT=file -DOUTPUT=header.h -DNAME=identifier -P embed.cmake
file(READ "${INPUT}" bytes HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
# Sixteen bytes a line (CMake's expressions have no counted repeats).
string(REPEAT "0x..," 16 line)
string(REGEX REPLACE "(${line})" "\\1\n  " bytes "${bytes}")
get_filename_component(source "${INPUT}" NAME)
file(WRITE "${OUTPUT}"
  "// Made by cmake/embed.cmake from ${source}; not to be edited.\n"
  "#pragma once\n"
  "constexpr unsigned char ${NAME}[] = {\n  ${bytes}\n};\n")
