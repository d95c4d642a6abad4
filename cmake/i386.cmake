# The 32-bit x86 build on an x86_64 Debian with the i386 libraries beside the
# 64-bit ones (scripts/setup.sh): `cmake --toolchain cmake/i386.cmake`, as the
# presets i386, tools-i386 and deb-i386 do (hidden preset m32).
#
# x87 arithmetic would keep floats wider than single precision; storing them
# rounds as the 64-bit build does.
set(CMAKE_C_FLAGS_INIT "-m32 -ffloat-store")
set(CMAKE_CXX_FLAGS_INIT "-m32 -ffloat-store")
foreach(kind EXE SHARED MODULE)
  set(CMAKE_${kind}_LINKER_FLAGS_INIT "-m32")
endforeach()
# Libraries are looked for in the i386 multiarch folder, which also names the
# installed library's folder (cmake/objetos.cmake); the compiler's own guess
# could be the 64-bit one.
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
