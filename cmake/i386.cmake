# The 32-bit x86 build on an x86_64 Debian with the i386 libraries beside the
# 64-bit ones (scripts/setup.sh): gcc's -m32, and the i386 multiarch folder
# as where libraries are looked for (the compiler's own guess may be the
# 64-bit one).
# cmake --toolchain cmake/i386.cmake, as the presets i386, tools-i386 and deb-i386 do.
# x87 arithmetic would keep floats wider than single precision; storing them
# rounds as the 64-bit build does.
set(CMAKE_C_FLAGS_INIT "-m32 -ffloat-store")
set(CMAKE_CXX_FLAGS_INIT "-m32 -ffloat-store")
foreach(kind EXE SHARED MODULE)
  set(CMAKE_${kind}_LINKER_FLAGS_INIT "-m32")
endforeach()
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
