# Fails when a file of a layer includes a header of a layer it must not reach, or calls a C library
# function whose rounding differs between the desktop's and the browser's builds.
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
# The C libraries of the desktop and of the browser round these differently; the platform's
# own functions give the same bits in both builds.
set(libm "")
foreach(file IN LISTS files)
  if(NOT file MATCHES "/portable_math\\.cpp$")
    file(STRINGS "${file}" lines REGEX "std::(sin|cos|tan|asin|acos|atan2?|exp|exp2|expm1|log|log2|log10|log1p|pow|cbrt|hypot|sinh|cosh|tanh)\\(")
    foreach(line IN LISTS lines)
      string(APPEND libm "\n  ${file}: ${line}")
    endforeach()
  endif()
endforeach()
if(libm)
  message(FATAL_ERROR "The ${LAYER} layer calls the C library's transcendental functions; call math::Sin and the "
                      "others of platform/portable_math.h instead, which give the same bits in every build:${libm}")
endif()
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
