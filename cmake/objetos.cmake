# Installation of the toolkit for other programs, in three components that
# become three Debian packages beside the clock's, as Debian ships a shared
# library. Under any prefix:
#   lib (libobjetos1): the run-time library
#     lib/<multiarch>/libobjetos.so.<version>, .so.1
#     share/doc/libobjetos1/{copyright,changelog.gz}
#   dev (libobjetos-dev): what a program is built with
#     lib/<multiarch>/libobjetos.so                   the link the linker takes
#     include/objetos/xgrafi.h, objetos.h, bucle.h    the headers
#     lib/<multiarch>/pkgconfig/objetos.pc            `pkg-config objetos`,
#                                                     written at install time
#     lib/<multiarch>/cmake/objetos/                  `find_package(objetos)`,
#                                                     target objetos::objetos
#     share/man/man3/<page>.3.gz                      the reference, made from
#                                                     the headers (cmake/steps/man3.py)
#     share/doc/libobjetos-dev/{copyright,changelog.gz}
#   disenador (clock-disenador): the window designer and its example
#     bin/clock-disenador, share/man/man1/clock-disenador.1.gz
#     libexec/objetos/galeria                         the gallery
#     share/doc/clock-disenador/examples/galeria/     the gallery's sources
#     share/doc/clock-disenador/{copyright,changelog.gz}
# The library folder carries the Debian multiarch name in every build, so
# the 64- and 32-bit libraries never take each other's place.
include(GNUInstallDirs)

get_filename_component(OBJETOS_ROOT ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)

# The 32-bit build's is the toolchain's (cmake/i386.cmake).
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(OBJETOS_MULTIARCH ${CMAKE_LIBRARY_ARCHITECTURE})
else()
  set(OBJETOS_MULTIARCH x86_64-linux-gnu)
endif()
set(OBJETOS_LIBDIR lib/${OBJETOS_MULTIARCH})
set(OBJETOS_INSTALL_LIBEXEC ${CMAKE_INSTALL_LIBEXECDIR}/objetos)
# Each package's documents folder, by component.
set(OBJETOS_INSTALL_DOC_lib ${CMAKE_INSTALL_DATADIR}/doc/libobjetos1)
set(OBJETOS_INSTALL_DOC_dev ${CMAKE_INSTALL_DATADIR}/doc/libobjetos-dev)
set(OBJETOS_INSTALL_DOC_disenador ${CMAKE_INSTALL_DATADIR}/doc/clock-disenador)
set(OBJETOS_INSTALL_EXAMPLES ${OBJETOS_INSTALL_DOC_disenador}/examples)
# Compressed and installed with the clock's pages (cmake/install.cmake).
set(OBJETOS_MAN_PAGES clock-disenador.1)
# The reference pages, one per class of objetos.h, one for the loop, one for
# the graphics layer; cmake/steps/man3.py refuses another set.
set(OBJETOS_MAN3_PAGES Objetos Xboton Boton CBoton Chequeo TextoE TextoS SpinBox SpinBoxS SpinBoxD
    Bucle xgrafi)
set(OBJETOS_MAN3_DATE 2026-12-25)
set(OBJETOS_OUT ${CMAKE_BINARY_DIR}/objetos)

# Installed programs find the library from their own folder; under /usr, as
# the packages install them, the loader looks in its folder anyway, and the
# RUNPATH is taken out at install time (below).
file(RELATIVE_PATH bin_to_lib /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${OBJETOS_LIBDIR})
file(RELATIVE_PATH libexec_to_lib /prefix/${OBJETOS_INSTALL_LIBEXEC} /prefix/${OBJETOS_LIBDIR})
set_target_properties(disenador PROPERTIES INSTALL_RPATH "$ORIGIN/${bin_to_lib}")
set_target_properties(galeria PROPERTIES INSTALL_RPATH "$ORIGIN/${libexec_to_lib}")

# A shared library is no program: rw-r--r--, as Debian ships them. The
# run-time package has the library and its soname link; the .so link, which
# only the linker reads, goes with the headers.
install(TARGETS objetos_compartida EXPORT objetosTargets
        LIBRARY DESTINATION ${OBJETOS_LIBDIR} COMPONENT lib NAMELINK_COMPONENT dev
                PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(OBJETOS_HEADERS ${OBJETOS_ROOT}/src/xgrafi/include/xgrafi.h ${OBJETOS_ROOT}/src/objetos/include/bucle.h
    ${OBJETOS_ROOT}/src/objetos/include/objetos.h)
install(FILES ${OBJETOS_HEADERS} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/objetos COMPONENT dev)

# The reference pages, written from the headers' comments and compressed as
# Debian ships pages (gzip -9n: the bytes depend on the text only).
find_package(Python3 COMPONENTS Interpreter REQUIRED)
set(man3 ${OBJETOS_OUT}/man3)
list(TRANSFORM OBJETOS_MAN3_PAGES APPEND .3.gz OUTPUT_VARIABLE man3_pages)
list(TRANSFORM man3_pages PREPEND ${man3}/)
list(TRANSFORM OBJETOS_MAN3_PAGES APPEND .3 OUTPUT_VARIABLE man3_plain)
list(TRANSFORM man3_plain PREPEND ${man3}/)
add_custom_command(
  OUTPUT ${man3_pages}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${man3}
  COMMAND Python3::Interpreter ${OBJETOS_ROOT}/cmake/steps/man3.py --out ${man3} --version ${PROJECT_VERSION}
          --date ${OBJETOS_MAN3_DATE} ${OBJETOS_HEADERS} --pages ${OBJETOS_MAN3_PAGES}
  COMMAND gzip -9nf ${man3_plain}
  DEPENDS ${OBJETOS_ROOT}/cmake/steps/man3.py ${OBJETOS_HEADERS}
  COMMENT "Writing the toolkit's manual pages from its headers"
  VERBATIM)
add_custom_target(objetos-man3 ALL DEPENDS ${man3_pages})
install(FILES ${man3_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man3 COMPONENT dev)
install(EXPORT objetosTargets NAMESPACE objetos:: DESTINATION ${OBJETOS_LIBDIR}/cmake/objetos COMPONENT dev)
configure_file(${OBJETOS_ROOT}/packaging/objetosConfig.cmake.in ${OBJETOS_OUT}/objetosConfig.cmake @ONLY)
include(CMakePackageConfigHelpers)
# The version file turns away a program of the other pointer size.
write_basic_package_version_file(${OBJETOS_OUT}/objetosConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${OBJETOS_OUT}/objetosConfig.cmake ${OBJETOS_OUT}/objetosConfigVersion.cmake
        DESTINATION ${OBJETOS_LIBDIR}/cmake/objetos COMPONENT dev)

# The pkg-config module, written at install time with the prefix it is
# installed under: no rpath (the system's library folder needs none, and a
# prefix of one's own is the user's to name) and no path through "..". A
# program links what the installed CMake target links (OBJETOS_PUBLIC_MODULES,
# cmake/sdl.cmake): SDL and SDL_ttf; SDL_image only the toolkit links.
# The 32-bit module cannot name SDL's modules, since the i386 SDL has no
# development files beside the 64-bit ones here: it gives the same headers'
# flags and the i386 libraries by their paths, with -m32.
if(CLOCK_M32)
  set(OBJETOS_PC_REQUIRES "")
  set(OBJETOS_PC_REQUIRES_PRIVATE "")
  list(TRANSFORM SDLPKG_INCLUDE_DIRS PREPEND -I OUTPUT_VARIABLE includes)
  list(JOIN includes " " includes)
  list(JOIN SDLPKG_CFLAGS_OTHER " " options)
  set(OBJETOS_PC_CFLAGS "-m32 ${includes} ${options} ")
  set(OBJETOS_PC_LIBS "-m32 ")
  list(JOIN OBJETOS_PUBLIC_LIBS " " libraries)
  set(OBJETOS_PC_LIBS_AFTER " ${libraries}")
else()
  list(JOIN OBJETOS_PUBLIC_MODULES " " OBJETOS_PC_REQUIRES)
  set(OBJETOS_PC_REQUIRES_PRIVATE "SDL_image")
  set(OBJETOS_PC_CFLAGS "")
  set(OBJETOS_PC_LIBS "")
  set(OBJETOS_PC_LIBS_AFTER "")
endif()
# The prefix is filled in at install time.
set(OBJETOS_PC_PREFIX @OBJETOS_PC_PREFIX@)
configure_file(${OBJETOS_ROOT}/packaging/objetos.pc.in ${OBJETOS_OUT}/objetos.pc.in @ONLY)
install(CODE "
set(OBJETOS_PC_TEMPLATE [[${OBJETOS_OUT}/objetos.pc.in]])
set(OBJETOS_PC_FOLDER [[${OBJETOS_LIBDIR}/pkgconfig]])
include([[${OBJETOS_ROOT}/cmake/steps/objetos_pc.cmake]])
" COMPONENT dev)

install(TARGETS disenador RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT disenador)
install(TARGETS galeria RUNTIME DESTINATION ${OBJETOS_INSTALL_LIBEXEC} COMPONENT disenador)
install(CODE "
if(CMAKE_INSTALL_PREFIX MATCHES [[^/usr/*$]])
  foreach(program [[${CMAKE_INSTALL_BINDIR}/clock-disenador]] [[${OBJETOS_INSTALL_LIBEXEC}/galeria]])
    file(RPATH_REMOVE FILE \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${program}\")
  endforeach()
endif()
" COMPONENT disenador)
install(FILES ${OBJETOS_ROOT}/src/galeria/galeria.cpp ${OBJETOS_ROOT}/src/galeria/galeria.h
              ${OBJETOS_ROOT}/src/galeria/ventana.cpp
        DESTINATION ${OBJETOS_INSTALL_EXAMPLES}/galeria COMPONENT disenador)

