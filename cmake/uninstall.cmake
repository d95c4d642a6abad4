# Takes an installation away again: `cmake -DCLOCK_MANIFEST=<tree>/install_manifest.txt
# -P uninstall.cmake`, which the tree's `uninstall` target runs.
#
# The manifest lists every file and link the tree's last install put, as
# CMake writes it: without DESTDIR, which an uninstall from a staging folder
# must therefore be given again. They are removed, then the folders of our
# own that the removal leaves empty (libexec/clock, share/clock,
# share/doc/clock, include/objetos, libexec/objetos, lib/<multiarch>/cmake/objetos,
# share/doc/libobjetos-dev with its examples); shared folders such as bin,
# lib/<multiarch>/pkgconfig or share/applications stay.
if(NOT EXISTS "${CLOCK_MANIFEST}")
  message(FATAL_ERROR "${CLOCK_MANIFEST} is missing: nothing was installed from this tree")
endif()
file(STRINGS "${CLOCK_MANIFEST}" files)
set(folders)
foreach(installed IN LISTS files)
  set(path "$ENV{DESTDIR}${installed}")
  if(IS_SYMLINK "${path}" OR EXISTS "${path}")
    message(STATUS "Removing: ${path}")
    file(REMOVE "${path}")
    if(IS_SYMLINK "${path}" OR EXISTS "${path}")
      message(FATAL_ERROR "${path} could not be removed")
    endif()
  else()
    message(STATUS "Already gone: ${path}")
  endif()
  # Our folders, from the file's up: the examples lie inside the dev package's.
  get_filename_component(folder "${path}" DIRECTORY)
  get_filename_component(name "${folder}" NAME)
  while(name MATCHES "^(clock|objetos|libobjetos-dev|examples|galeria)$")
    list(APPEND folders "${folder}")
    get_filename_component(folder "${folder}" DIRECTORY)
    get_filename_component(name "${folder}" NAME)
  endwhile()
endforeach()
list(REMOVE_DUPLICATES folders)
# Inner folders first, so that their emptied parents go too.
list(SORT folders ORDER DESCENDING)
foreach(folder IN LISTS folders)
  file(GLOB left "${folder}/*")
  if(IS_DIRECTORY "${folder}" AND NOT left)
    message(STATUS "Removing: ${folder}/")
    file(REMOVE_RECURSE "${folder}")
  endif()
endforeach()
