# Takes an installation away again: `cmake -DCLOCK_MANIFEST=<tree>/install_manifest.txt
# -P uninstall.cmake`, which the tree's `uninstall` target runs.
#
# The manifest lists every file and link the tree's last install put, as
# CMake writes it: without DESTDIR, which an uninstall from a staging folder
# must therefore be given again. They are removed, then the folders of our
# own that the removal leaves empty (libexec/clock, share/clock,
# share/doc/clock); shared folders such as bin or share/applications stay.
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
  get_filename_component(folder "${path}" DIRECTORY)
  get_filename_component(name "${folder}" NAME)
  if(name STREQUAL "clock")
    list(APPEND folders "${folder}")
  endif()
endforeach()
list(REMOVE_DUPLICATES folders)
foreach(folder IN LISTS folders)
  file(GLOB left "${folder}/*")
  if(IS_DIRECTORY "${folder}" AND NOT left)
    message(STATUS "Removing: ${folder}/")
    file(REMOVE_RECURSE "${folder}")
  endif()
endforeach()
