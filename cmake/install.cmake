# Installation and packaging rules.
#
# Under any prefix:
#   bin/clock                         launcher: changes to the asset folder, then
#                                     runs the program (which loads its files
#                                     from the working directory and is named
#                                     clock, the window class SDL gives it)
#   libexec/clock/clock               the program
#   share/clock/reloj.jpg, setam.ttf  the assets; setam.ttf links to the font
#                                     of Debian's fonts-liberation2
#   share/applications/clock.desktop  written at install time with the
#                                     installed paths
#   share/man/man1/clock.1.gz         written at install time with the
#                                     installed paths
#   share/icons/hicolor/*/apps/clock.{svg,png},
#   share/doc/clock/{copyright,changelog.gz}
# These are the `clock` component; the toolkit for other programs is the
# `lib`, `dev` and `disenador` components (cmake/objetos.cmake).
#
# `cpack` in a build tree makes the Debian packages of that tree's build.
include(GNUInstallDirs)
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME clock)

get_filename_component(CLOCK_ROOT ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
set(CLOCK_PACKAGING ${CLOCK_ROOT}/packaging)
set(CLOCK_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)

set(CLOCK_INSTALL_LIBEXEC ${CMAKE_INSTALL_LIBEXECDIR}/clock)
set(CLOCK_INSTALL_ASSETS ${CMAKE_INSTALL_DATADIR}/clock)
set(CLOCK_INSTALL_APPS ${CMAKE_INSTALL_DATADIR}/applications)
set(CLOCK_INSTALL_ICONS ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
# The launcher finds the other folders from its own: that needs them relative.
foreach(dir CMAKE_INSTALL_BINDIR CLOCK_INSTALL_LIBEXEC CLOCK_INSTALL_ASSETS CLOCK_INSTALL_APPS)
  if(IS_ABSOLUTE "${${dir}}")
    message(FATAL_ERROR "${dir} (${${dir}}) must be relative to the install prefix")
  endif()
endforeach()
file(RELATIVE_PATH CLOCK_BIN_TO_ASSETS /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${CLOCK_INSTALL_ASSETS})
file(RELATIVE_PATH CLOCK_BIN_TO_LIBEXEC /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${CLOCK_INSTALL_LIBEXEC})

# Every folder the installation makes is rwxr-xr-x, whatever the umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CLOCK_DEB_MAINTAINER "Clock developers <developers@clock.invalid>"
    CACHE STRING "Maintainer field of the Debian package")
if(CLOCK_FONT MATCHES "/liberation2/")
  set(CLOCK_FONT_PACKAGE fonts-liberation2)
else()
  set(CLOCK_FONT_PACKAGE fonts-liberation)
endif()

# --- The program and its launcher. clock.1 names the installed paths and is
# written at install time (below).
set(CLOCK_LAUNCHED clock)
configure_file(${CLOCK_PACKAGING}/launcher.sh.in ${CLOCK_PACKAGING_OUT}/bin/clock @ONLY)
install(PROGRAMS ${CLOCK_PACKAGING_OUT}/bin/clock DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS clock RUNTIME DESTINATION ${CLOCK_INSTALL_LIBEXEC})

# A stripped installation (cpack, `cmake --install --strip`) also drops the
# compiler's notes from the programs and the library, as Debian's own
# packages do: the files are relative to the prefix, in the given component.
function(clock_strip_notes component)
  install(CODE "
if(CMAKE_INSTALL_DO_STRIP)
  foreach(file ${ARGN})
    set(path \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${file}\")
    execute_process(COMMAND [[${CMAKE_STRIP}]] --remove-section=.comment --remove-section=.note \"\${path}\"
                    RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR \"strip could not take the notes out of \${path}\")
    endif()
  endforeach()
endif()
" COMPONENT ${component})
endfunction()
clock_strip_notes(clock ${CLOCK_INSTALL_LIBEXEC}/clock)
clock_strip_notes(disenador ${CMAKE_INSTALL_BINDIR}/clock-disenador ${OBJETOS_INSTALL_LIBEXEC}/galeria)
clock_strip_notes(lib ${OBJETOS_LIBDIR}/libobjetos.so.${PROJECT_VERSION})

# --- Compressed manual pages and changelog, as Debian ships them (gzip -9n:
# no name or time stamp in the header, so the bytes depend on the text only).
configure_file(${CLOCK_PACKAGING}/changelog.in ${CLOCK_PACKAGING_OUT}/changelog @ONLY)
set(compressed)
foreach(source ${OBJETOS_MAN_PAGES} changelog)
  if(source STREQUAL "changelog")
    set(from ${CLOCK_PACKAGING_OUT}/changelog)
  else()
    set(from ${CLOCK_PACKAGING}/${source})
  endif()
  set(to ${CLOCK_PACKAGING_OUT}/gz/${source})
  add_custom_command(
    OUTPUT ${to}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CLOCK_PACKAGING_OUT}/gz
    COMMAND ${CMAKE_COMMAND} -E copy ${from} ${to}
    COMMAND gzip -9nf ${to}
    DEPENDS ${from}
    VERBATIM)
  list(APPEND compressed ${to}.gz)
endforeach()
add_custom_target(packaging-files ALL DEPENDS ${compressed})
install(FILES ${CLOCK_PACKAGING}/copyright ${CLOCK_PACKAGING_OUT}/gz/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The designer's page; each package of the toolkit has its own copy of the
# same two documents.
foreach(page ${OBJETOS_MAN_PAGES})
  install(FILES ${CLOCK_PACKAGING_OUT}/gz/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
          COMPONENT disenador)
endforeach()
foreach(component lib dev disenador)
  install(FILES ${CLOCK_PACKAGING}/copyright ${CLOCK_PACKAGING_OUT}/gz/changelog.gz
          DESTINATION ${OBJETOS_INSTALL_DOC_${component}} COMPONENT ${component})
endforeach()

# --- Assets and icons.
install(FILES ${CLOCK_ROOT}/assets/reloj.jpg DESTINATION ${CLOCK_INSTALL_ASSETS})
install(FILES ${CLOCK_ROOT}/assets/icons/clock.svg DESTINATION ${CLOCK_INSTALL_ICONS}/scalable/apps)
foreach(size ${CLOCK_ICON_SIZES})
  install(FILES ${CLOCK_ROOT}/assets/icons/clock-${size}.png
          DESTINATION ${CLOCK_INSTALL_ICONS}/${size}x${size}/apps RENAME clock.png)
endforeach()

# --- What depends on the prefix given at install time: the font link, the
# desktop entry and the clock's manual page.
install(CODE "
set(CLOCK_DESKTOP_TEMPLATE [[${CLOCK_PACKAGING}/clock.desktop.in]])
set(CLOCK_MAN_TEMPLATE [[${CLOCK_PACKAGING}/clock.1.in]])
set(CLOCK_FONT [[${CLOCK_FONT}]])
set(CLOCK_BINDIR [[${CMAKE_INSTALL_BINDIR}]])
set(CLOCK_LIBEXECDIR [[${CLOCK_INSTALL_LIBEXEC}]])
set(CLOCK_ASSETDIR [[${CLOCK_INSTALL_ASSETS}]])
set(CLOCK_APPSDIR [[${CLOCK_INSTALL_APPS}]])
set(CLOCK_MANDIR [[${CMAKE_INSTALL_MANDIR}]])
set(CLOCK_LAUNCHER clock)
include([[${CLOCK_ROOT}/cmake/steps/install_time.cmake]])
")

# --- The Debian package: `cpack` in the build tree, or scripts/package.sh
# for both builds. The 32-bit tree makes the i386 package.
if(CLOCK_M32)
  set(CLOCK_DEB_ARCH i386)
else()
  execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE CLOCK_DEB_ARCH
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT CLOCK_DEB_ARCH)
    set(CLOCK_DEB_ARCH amd64)
  endif()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME clock)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the clock's developers")
set(CPACK_PACKAGE_CONTACT "${CLOCK_DEB_MAINTAINER}")
# Each package's description starts with its own summary line; CPack would
# put a package-wide summary before every one of them.
set(CLOCK_DEB_SUMMARY "small desktop clock with a digital readout and analog hands")
# The extended description, wrapped as dpkg shows it; CPack indents each line.
set(CPACK_PACKAGE_DESCRIPTION
    "A window of 480 by 180 pixels with a background picture, the local time
and the date, and second, minute and hour hands that move about once a
second, with an EXIT button. Escape ends it, F1 toggles full screen and F2
sets the window again.

The package has the clock with its desktop launcher, icon and manual page.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CLOCK_DEB_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${CLOCK_DEB_ARCH})
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Every package is built from this one source tree. No Homepage field: the
# project has no public home yet.
set(CPACK_DEBIAN_PACKAGE_SOURCE clock)
# dpkg-shlibdeps gives libc6, libgcc-s1, libstdc++6 and the SDL 1.2 libraries
# with the versions their symbols need; the font is no link-time dependency.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS ${CLOCK_FONT_PACKAGE})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# CPack installs with /usr as the prefix and its staging folder as DESTDIR,
# so the install-time part writes /usr into the desktop entry.
set(CPACK_STRIP_FILES ON)

# One package per component: clock, and the toolkit as Debian ships a shared
# library: libobjetos1 (the library), libobjetos-dev (what a program is built
# with) and clock-disenador (the designer and the gallery).
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL clock lib dev disenador)
set(CPACK_DEBIAN_CLOCK_PACKAGE_NAME clock)
set(CPACK_COMPONENT_CLOCK_DESCRIPTION "${CLOCK_DEB_SUMMARY}\n${CPACK_PACKAGE_DESCRIPTION}")
# Up to 1.0.0, libobjetos-dev held the library and the designer: the packages
# that hold them now take those files over from it.
set(OBJETOS_DEB_MOVED "libobjetos-dev (<< 1.1.0)")

# The library's package says which package provides it (shlibs), for any
# 1.x from this version on, and has ldconfig run through the trigger that
# Debian's own library packages use. CPack would also write maintainer
# scripts that call ldconfig; cmake/steps/deb_post_build.cmake takes them out.
set(CPACK_DEBIAN_LIB_PACKAGE_NAME libobjetos1)
set(CPACK_DEBIAN_LIB_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
configure_file(${CLOCK_PACKAGING}/objetos.triggers ${CLOCK_PACKAGING_OUT}/lib/triggers COPYONLY)
set(CPACK_DEBIAN_LIB_PACKAGE_CONTROL_EXTRA ${CLOCK_PACKAGING_OUT}/lib/triggers)
set(CPACK_DEBIAN_LIB_PACKAGE_BREAKS ${OBJETOS_DEB_MOVED})
set(CPACK_DEBIAN_LIB_PACKAGE_REPLACES ${OBJETOS_DEB_MOVED})
# The library falls back to the font it was built with.
set(CPACK_DEBIAN_LIB_PACKAGE_DEPENDS ${CLOCK_FONT_PACKAGE})
set(CPACK_OBJETOS_LDCONFIG_BY_TRIGGER libobjetos1)
set(CPACK_POST_BUILD_SCRIPTS ${CLOCK_ROOT}/cmake/steps/deb_post_build.cmake)
# Its symbols file, as Debian's C++ libraries write theirs (cmake/steps/
# deb_post_build.cmake makes it from the template and the library).
set(CPACK_OBJETOS_SYMBOLS libobjetos1=${CLOCK_PACKAGING}/libobjetos1.symbols)
# The amd64 and i386 library and development packages install side by side:
# what their architectures' packages share (headers, manual pages, documents)
# is byte for byte the same, and the rest lies under lib/<multiarch>. The
# designer is a program whose files are the same for any architecture's
# program: it serves a -dev package of every architecture.
set(CPACK_OBJETOS_MULTIARCH libobjetos1=same libobjetos-dev=same clock-disenador=foreign)
set(CPACK_COMPONENT_LIB_DESCRIPTION
    "widget toolkit and graphics layer of the clock, the shared library
The clock's graphics layer and widgets (buttons, a check box, text fields,
spin boxes) and the loop every window runs, as a shared library over SDL 1.2.

This package has what a program built with the toolkit needs to run; the
headers are in libobjetos-dev.")

# What a program is built with: the same version of the library and what
# objetos.pc names. The 64-bit module Requires SDL's and SDL_ttf's modules,
# so it needs their development packages and pkg-config (SDL_image's too, for
# Requires.private). The 32-bit one names the amd64 SDL headers and the i386
# SDL and SDL_ttf libraries by their paths: it needs those libraries only, as
# SDL's development packages of two architectures cannot be installed side
# by side; the headers and pkg-config come with the amd64 libobjetos-dev.
# The designer, which writes a window's source, is recommended, as 1.0.0's
# libobjetos-dev held it: an upgrade keeps it.
set(CPACK_DEBIAN_DEV_PACKAGE_NAME libobjetos-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
if(CLOCK_M32)
  set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "libobjetos1 (= ${PROJECT_VERSION}), libsdl1.2debian, libsdl-ttf2.0-0")
else()
  set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS
      "libobjetos1 (= ${PROJECT_VERSION}), libsdl1.2-dev, libsdl-image1.2-dev, libsdl-ttf2.0-dev, pkg-config")
endif()
set(CPACK_DEBIAN_DEV_PACKAGE_RECOMMENDS clock-disenador)
set(CPACK_COMPONENT_DEV_DESCRIPTION
    "widget toolkit and graphics layer of the clock, development files
The clock's graphics layer and widgets (buttons, a check box, text fields,
spin boxes) and the loop every window runs, as a shared library over SDL 1.2.

This package has the headers xgrafi.h, objetos.h and bucle.h, their manual
pages (section 3), the pkg-config module objetos and the CMake package
objetos, so that a window of one's own builds with
 c++ ventana.cpp $(pkg-config --cflags --libs objetos)

The i386 package installs beside the amd64 one, whose SDL development
packages bring the headers; a 32-bit window then builds with the same
command, with PKG_CONFIG_LIBDIR set to /usr/lib/i386-linux-gnu/pkgconfig.")

# The designer and the gallery link the library of the same version, which
# dpkg-shlibdeps finds in the library's own staging folder beside theirs
# (CPack runs it in the package's staging folder), where no package owns it.
set(CPACK_DEBIAN_DISENADOR_PACKAGE_NAME clock-disenador)
set(CPACK_DEBIAN_DISENADOR_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ../lib${CPACK_PACKAGING_INSTALL_PREFIX}/${OBJETOS_LIBDIR})
set(CPACK_DEBIAN_DISENADOR_PACKAGE_DEPENDS "libobjetos1 (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_DISENADOR_PACKAGE_BREAKS ${OBJETOS_DEB_MOVED})
set(CPACK_DEBIAN_DISENADOR_PACKAGE_REPLACES ${OBJETOS_DEB_MOVED})
set(CPACK_COMPONENT_DISENADOR_DESCRIPTION
    "window designer of the clock's widget toolkit
clock-disenador places the toolkit's widgets on a window and writes the
window's source with its creation routine; a source it wrote builds with
 c++ ventana.cpp $(pkg-config --cflags --libs objetos)
once libobjetos-dev is installed.

The package also has the gallery of the widgets as an example, with its
sources.")
include(CPack)
