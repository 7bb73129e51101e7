# Fails when a file of a layer includes a header of a layer it must not reach.
# FILE_LIST: a file that lists the layer's files; FORBIDDEN: the folders it must not include,
# joined by "|"; LAYER: its name; STAMP (when run as a build step): the file to touch on success.
file(READ "${FILE_LIST}" files)
set(offences "")
foreach(file IN LISTS files)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"(${FORBIDDEN})/")
  foreach(line IN LISTS lines)
    string(APPEND offences "\n  ${file}: ${line}")
  endforeach()
endforeach()
if(offences)
  message(FATAL_ERROR "The ${LAYER} layer includes headers of layers above it or beside it; a lower layer "
                      "owns an interface and is handed it:${offences}")
endif()
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
