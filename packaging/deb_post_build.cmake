# Run by cpack once the packages are made (CPACK_POST_BUILD_SCRIPTS). CPack
# gives a package with a shared library in /usr/lib maintainer scripts that
# call ldconfig; the package's ldconfig trigger (objetos.triggers) does that
# job, as in Debian's own library packages, so the scripts are taken out and
# the package is put together again, its files and other control files as
# they were.
#
# From CPackConfig.cmake:
#   CPACK_PACKAGE_FILES                  the packages made
#   CPACK_OBJETOS_LDCONFIG_BY_TRIGGER    the packages to mend, by name
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(file "${deb}" NAME)
  string(REGEX REPLACE "_.*" "" package "${file}")
  if(NOT package IN_LIST CPACK_OBJETOS_LDCONFIG_BY_TRIGGER)
    continue()
  endif()
  set(tree "${deb}.tree")
  file(REMOVE_RECURSE "${tree}")
  execute_process(COMMAND dpkg-deb --raw-extract "${deb}" "${tree}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "dpkg-deb could not open ${deb}")
  endif()
  foreach(script postinst postrm)
    file(STRINGS "${tree}/DEBIAN/${script}" lines)
    list(FILTER lines EXCLUDE REGEX "^(#!/bin/sh|set -e|if \\[ \"\\$1\" = \"(configure|remove)\" \\]; then|[ \t]*ldconfig|fi|)$")
    if(lines)
      message(FATAL_ERROR "${file}: ${script} does more than call ldconfig: ${lines}")
    endif()
    file(REMOVE "${tree}/DEBIAN/${script}")
  endforeach()
  execute_process(COMMAND dpkg-deb --root-owner-group -Zgzip --build "${tree}" "${deb}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "dpkg-deb could not put ${deb} together again")
  endif()
  file(REMOVE_RECURSE "${tree}")
endforeach()
