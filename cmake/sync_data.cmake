# Copies the bundled data into the program folder. The settings file is copied only when the
# program folder has none yet, so that a rebuild keeps the user's remembered display choices.
file(GLOB_RECURSE files RELATIVE ${SRC} ${SRC}/*)
foreach(f IN LISTS files)
  if(f STREQUAL "PZSETUP" AND EXISTS ${DST}/PZSETUP)
    continue()
  endif()
  get_filename_component(dir ${DST}/${f} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  file(COPY_FILE ${SRC}/${f} ${DST}/${f} ONLY_IF_DIFFERENT)
endforeach()
