# cmake -DSOURCE=dir -DDEST=dir -P copy_if_absent.cmake
# Copies every file below SOURCE to the same place below DEST unless a file is already there.
file(GLOB_RECURSE files RELATIVE "${SOURCE}" "${SOURCE}/*")
foreach(f IN LISTS files)
  if(NOT EXISTS "${DEST}/${f}")
    get_filename_component(dir "${DEST}/${f}" DIRECTORY)
    file(MAKE_DIRECTORY "${dir}")
    file(COPY "${SOURCE}/${f}" DESTINATION "${dir}")
  endif()
endforeach()
