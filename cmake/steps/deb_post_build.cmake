# Run by cpack once the packages are made (CPACK_POST_BUILD_SCRIPTS), for
# what CPack's Debian generator cannot write; each package named below is
# taken apart and put together again, its files as they were:
# - CPack gives a package with a shared library in /usr/lib maintainer
#   scripts that call ldconfig; the package's ldconfig trigger
#   (objetos.triggers) does that job, as in Debian's own library packages,
#   so the scripts are taken out.
# - The Multi-Arch field.
# - The library's symbols file, made by dpkg-gensymbols from the template
#   (packaging/libobjetos1.symbols) and the library as built: a symbol added
#   or gone stops the packaging until the template says so (-c4).
#
# From CPackConfig.cmake:
#   CPACK_PACKAGE_FILES                  the packages made
#   CPACK_PACKAGE_VERSION                their version
#   CPACK_OBJETOS_LDCONFIG_BY_TRIGGER    the packages whose scripts go, by name
#   CPACK_OBJETOS_MULTIARCH              package=value, the Multi-Arch fields
#   CPACK_OBJETOS_SYMBOLS                package=template, the symbols files
function(_value_for list package out)
  set(value "")
  foreach(entry IN LISTS list)
    if(entry MATCHES "^${package}=(.*)$")
      set(value "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(file "${deb}" NAME)
  string(REGEX REPLACE "_.*" "" package "${file}")
  _value_for("${CPACK_OBJETOS_MULTIARCH}" "${package}" multiarch)
  _value_for("${CPACK_OBJETOS_SYMBOLS}" "${package}" symbols)
  if(NOT package IN_LIST CPACK_OBJETOS_LDCONFIG_BY_TRIGGER AND NOT multiarch AND NOT symbols)
    continue()
  endif()
  set(tree "${deb}.tree")
  file(REMOVE_RECURSE "${tree}")
  execute_process(COMMAND dpkg-deb --raw-extract "${deb}" "${tree}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "dpkg-deb could not open ${deb}")
  endif()
  if(package IN_LIST CPACK_OBJETOS_LDCONFIG_BY_TRIGGER)
    foreach(script postinst postrm)
      file(STRINGS "${tree}/DEBIAN/${script}" lines)
      list(FILTER lines EXCLUDE REGEX "^(#!/bin/sh|set -e|if \\[ \"\\$1\" = \"(configure|remove)\" \\]; then|[ \t]*ldconfig|fi|)$")
      if(lines)
        message(FATAL_ERROR "${file}: ${script} does more than call ldconfig: ${lines}")
      endif()
      file(REMOVE "${tree}/DEBIAN/${script}")
    endforeach()
  endif()
  if(multiarch)
    file(READ "${tree}/DEBIAN/control" control)
    string(REGEX REPLACE "Architecture: ([^\n]*)\n" "Architecture: \\1\nMulti-Arch: ${multiarch}\n" control "${control}")
    file(WRITE "${tree}/DEBIAN/control" "${control}")
  endif()
  if(symbols)
    execute_process(COMMAND dpkg-gensymbols -p${package} -v${CPACK_PACKAGE_VERSION} -P${tree} -I${symbols} -c4
                            -O${tree}/DEBIAN/symbols
                    RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "${file}: the library's symbols are not those of ${symbols} (see the diff above)")
    endif()
    file(CHMOD "${tree}/DEBIAN/symbols" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endif()
  execute_process(COMMAND dpkg-deb --root-owner-group -Zgzip --build "${tree}" "${deb}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "dpkg-deb could not put ${deb} together again")
  endif()
  file(REMOVE_RECURSE "${tree}")
endforeach()
