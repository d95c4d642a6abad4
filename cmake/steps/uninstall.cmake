# Takes an installation away again: `cmake -DCLOCK_MANIFEST=<tree>/install_manifest.txt
# -P uninstall.cmake`, which the tree's `uninstall` target runs.
#
# The manifest lists every file and link the tree's last install put, as
# CMake writes it: without DESTDIR, which an uninstall from a staging folder
# must therefore be given again. They are removed, then the folders of our
# own that the removal leaves empty: those named clock, objetos or after one
# of our packages (libexec/clock, share/clock, include/objetos,
# lib/<multiarch>/cmake/objetos, share/doc/libobjetos1, ...) and every
# folder inside them (share/doc/clock-disenador/examples/galeria). Shared folders such as bin,
# share/applications or lib/<multiarch>/pkgconfig stay.
cmake_minimum_required(VERSION 3.20)
if(NOT EXISTS "${CLOCK_MANIFEST}")
  message(FATAL_ERROR "${CLOCK_MANIFEST} is missing: nothing was installed from this tree")
endif()
file(STRINGS "${CLOCK_MANIFEST}" files)
set(ours clock objetos libobjetos1 libobjetos-dev clock-disenador)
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
  # The folders from the file's up to the nearest one of ours, if any.
  get_filename_component(folder "${path}" DIRECTORY)
  set(chain)
  while(TRUE)
    list(APPEND chain "${folder}")
    get_filename_component(name "${folder}" NAME)
    get_filename_component(parent "${folder}" DIRECTORY)
    if(name IN_LIST ours)
      list(APPEND folders ${chain})
      break()
    elseif(parent STREQUAL folder OR name STREQUAL "")
      break()
    endif()
    set(folder "${parent}")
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
