# instalar_texto(RUTA TEXTO [GZIP]): installs TEXTO, made at install time, as
# RUTA under DESTDIR, readable by all, and names it in the install manifest
# (RUTA as the manifest names every file: without DESTDIR). With GZIP it is
# compressed as Debian ships manual pages (gzip -9n: no name or time stamp,
# so the bytes depend on the text alone) and installed as RUTA.gz.
function(instalar_texto ruta texto)
  cmake_parse_arguments(PARSE_ARGV 2 _texto "GZIP" "" "")
  set(_instalado "${ruta}")
  if(_texto_GZIP)
    set(_instalado "${ruta}.gz")
  endif()
  message(STATUS "Installing: $ENV{DESTDIR}${_instalado}")
  get_filename_component(_carpeta "$ENV{DESTDIR}${ruta}" DIRECTORY)
  file(MAKE_DIRECTORY "${_carpeta}")
  file(REMOVE "$ENV{DESTDIR}${_instalado}")
  file(WRITE "$ENV{DESTDIR}${ruta}" "${texto}")
  if(_texto_GZIP)
    execute_process(COMMAND gzip -9n "$ENV{DESTDIR}${ruta}" RESULT_VARIABLE _fallo)
    if(_fallo)
      message(FATAL_ERROR "gzip could not compress $ENV{DESTDIR}${ruta}")
    endif()
  endif()
  file(CHMOD "$ENV{DESTDIR}${_instalado}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  set(CMAKE_INSTALL_MANIFEST_FILES ${CMAKE_INSTALL_MANIFEST_FILES} "${_instalado}" PARENT_SCOPE)
endfunction()
