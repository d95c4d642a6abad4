# SDL 1.2, SDL_image and SDL_ttf as one interface target, `sdl`.
# The headers are the same for both builds; the 32-bit build links the i386
# runtime libraries directly, found in the toolchain's multiarch folder
# (cmake/i386.cmake), since their development links cannot be installed
# beside the 64-bit ones.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDLPKG REQUIRED sdl SDL_image SDL_ttf)

# The 32-bit build's runtime library of the given soname, as the cache
# variable var.
function(clock_runtime_library var soname)
  find_library(${var} NAMES ${soname})
  if(NOT ${var})
    message(FATAL_ERROR "${soname} of ${CMAKE_LIBRARY_ARCHITECTURE} is missing: run scripts/setup.sh")
  endif()
endfunction()

add_library(sdl INTERFACE)
target_include_directories(sdl INTERFACE ${SDLPKG_INCLUDE_DIRS})
target_compile_options(sdl INTERFACE ${SDLPKG_CFLAGS_OTHER})
if(CLOCK_M32)
  clock_runtime_library(SDL32_SDL libSDL-1.2.so.0)
  clock_runtime_library(SDL32_IMAGE libSDL_image-1.2.so.0)
  clock_runtime_library(SDL32_TTF libSDL_ttf-2.0.so.0)
  target_link_libraries(sdl INTERFACE ${SDL32_SDL} ${SDL32_IMAGE} ${SDL32_TTF})
else()
  target_link_libraries(sdl INTERFACE ${SDLPKG_LDFLAGS})
endif()

# What a program built with the shared toolkit links besides it: SDL, which
# it calls itself (SDL_Flip, the events), and SDL_ttf, whose fonts the
# headers hand out (font, font1, font2: a window measures its texts with
# them). SDL_image stays the toolkit's own. objetos.pc and the installed
# CMake target both name these and no other.
set(OBJETOS_PUBLIC_MODULES sdl SDL_ttf)
if(CLOCK_M32)
  set(OBJETOS_PUBLIC_LIBS ${SDL32_SDL} ${SDL32_TTF})
else()
  pkg_check_modules(SDLPUBLIC REQUIRED ${OBJETOS_PUBLIC_MODULES})
  set(OBJETOS_PUBLIC_LIBS ${SDLPUBLIC_LDFLAGS})
endif()

# Xlib, which the graphics layer reads the desktop's scale and sets the
# window's icons with (classic SDL links it too): by its path for the
# 32-bit build, as SDL above.
if(CLOCK_M32)
  clock_runtime_library(CLOCK_X11 libX11.so.6)
else()
  pkg_check_modules(X11PKG REQUIRED x11)
  set(CLOCK_X11 ${X11PKG_LDFLAGS})
endif()
