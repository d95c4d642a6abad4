# Installation of the toolkit for other programs: the `dev` component, which
# becomes the libobjetos-dev package beside the clock's. Under any prefix:
#   lib/<multiarch>/libobjetos.so.1.0.0, .so.1, .so   the shared library
#   include/objetos/xgrafi.h, objetos.h, bucle.h       its headers
#   lib/<multiarch>/pkgconfig/objetos.pc               `pkg-config objetos`
#   lib/<multiarch>/cmake/objetos/                     `find_package(objetos)`,
#                                                      target objetos::objetos
#   bin/clock-disenador                                the window designer
#   share/man/man1/clock-disenador.1.gz                its manual page
#   libexec/objetos/galeria                            the gallery, an example
#   share/doc/libobjetos-dev/examples/galeria/         the gallery's sources
#   share/doc/libobjetos-dev/{copyright,changelog.gz}
# The library folder carries the Debian multiarch name in every build, so
# the 64- and 32-bit libraries never take each other's place.
include(GNUInstallDirs)

get_filename_component(OBJETOS_ROOT ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)

if(CLOCK_M32)
  set(OBJETOS_MULTIARCH i386-linux-gnu)
elseif(CMAKE_LIBRARY_ARCHITECTURE)
  set(OBJETOS_MULTIARCH ${CMAKE_LIBRARY_ARCHITECTURE})
else()
  set(OBJETOS_MULTIARCH x86_64-linux-gnu)
endif()
set(OBJETOS_LIBDIR lib/${OBJETOS_MULTIARCH})
set(OBJETOS_INSTALL_LIBEXEC ${CMAKE_INSTALL_LIBEXECDIR}/objetos)
set(OBJETOS_INSTALL_DOC ${CMAKE_INSTALL_DATADIR}/doc/libobjetos-dev)
set(OBJETOS_INSTALL_EXAMPLES ${OBJETOS_INSTALL_DOC}/examples)
# Compressed and installed with the clock's pages (cmake/install.cmake).
set(OBJETOS_MAN_PAGES clock-disenador.1)
set(OBJETOS_OUT ${CMAKE_BINARY_DIR}/objetos)

# Installed programs find the library from their own folder.
file(RELATIVE_PATH bin_to_lib /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${OBJETOS_LIBDIR})
file(RELATIVE_PATH libexec_to_lib /prefix/${OBJETOS_INSTALL_LIBEXEC} /prefix/${OBJETOS_LIBDIR})
set_target_properties(disenador PROPERTIES INSTALL_RPATH "$ORIGIN/${bin_to_lib}")
set_target_properties(galeria PROPERTIES INSTALL_RPATH "$ORIGIN/${libexec_to_lib}")

# A shared library is no program: rw-r--r--, as Debian ships them.
install(TARGETS objetos_compartida EXPORT objetosTargets
        LIBRARY DESTINATION ${OBJETOS_LIBDIR} COMPONENT dev NAMELINK_COMPONENT dev
                PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install(FILES ${OBJETOS_ROOT}/src/xgrafi/xgrafi.h ${OBJETOS_ROOT}/src/objetos/objetos.h
              ${OBJETOS_ROOT}/src/objetos/bucle.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/objetos COMPONENT dev)
install(EXPORT objetosTargets NAMESPACE objetos:: DESTINATION ${OBJETOS_LIBDIR}/cmake/objetos COMPONENT dev)
configure_file(${OBJETOS_ROOT}/packaging/objetosConfig.cmake.in ${OBJETOS_OUT}/objetosConfig.cmake @ONLY)
include(CMakePackageConfigHelpers)
# The version file turns away a program of the other pointer size. The
# 32-bit tree adds -m32 after CMake has looked at the compiler, which it
# therefore takes for a 64-bit one: the file is told the library's size.
function(objetos_version_file)
  if(CLOCK_M32)
    set(CMAKE_SIZEOF_VOID_P 4)
  endif()
  write_basic_package_version_file(${OBJETOS_OUT}/objetosConfigVersion.cmake COMPATIBILITY SameMajorVersion)
endfunction()
objetos_version_file()
install(FILES ${OBJETOS_OUT}/objetosConfig.cmake ${OBJETOS_OUT}/objetosConfigVersion.cmake
        DESTINATION ${OBJETOS_LIBDIR}/cmake/objetos COMPONENT dev)

# The pkg-config module. The 64-bit one names SDL's own modules; the 32-bit
# one cannot, since the i386 SDL has no development files here, so it gives
# the same headers' flags and the i386 libraries by their paths, with -m32.
if(CLOCK_M32)
  set(OBJETOS_PC_REQUIRES "")
  list(TRANSFORM SDLPKG_INCLUDE_DIRS PREPEND -I OUTPUT_VARIABLE includes)
  list(JOIN includes " " includes)
  list(JOIN SDLPKG_CFLAGS_OTHER " " options)
  set(OBJETOS_PC_CFLAGS "-m32 ${includes} ${options}")
  get_target_property(libraries sdl INTERFACE_LINK_LIBRARIES)
  list(JOIN libraries " " libraries)
  set(OBJETOS_PC_LIBS "-m32 ${libraries}")
else()
  set(OBJETOS_PC_REQUIRES "sdl SDL_image SDL_ttf")
  set(OBJETOS_PC_CFLAGS "")
  set(OBJETOS_PC_LIBS "")
endif()
configure_file(${OBJETOS_ROOT}/packaging/objetos.pc.in ${OBJETOS_OUT}/objetos.pc @ONLY)
install(FILES ${OBJETOS_OUT}/objetos.pc DESTINATION ${OBJETOS_LIBDIR}/pkgconfig COMPONENT dev)

install(TARGETS disenador RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT dev)
install(TARGETS galeria RUNTIME DESTINATION ${OBJETOS_INSTALL_LIBEXEC} COMPONENT dev)
install(FILES ${OBJETOS_ROOT}/src/galeria/galeria.cpp ${OBJETOS_ROOT}/src/galeria/galeria.h
              ${OBJETOS_ROOT}/src/galeria/ventana.cpp
        DESTINATION ${OBJETOS_INSTALL_EXAMPLES}/galeria COMPONENT dev)

