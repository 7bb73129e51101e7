# The pure layers of the program, each its own library that links only the layers below it
# and the standard library:
#
#   qwplatform <- qwcore <- qwcompound <- qwdoc <- qwview
#
# Three guards keep the dependencies pointing down:
# - no pure layer may reach Qt in its link closure (checked at the end of the configuration);
# - a layer's files include only headers of its own folder and of the layers it depends on
#   (checked at configuration, and again by the build whenever a file of the layer changes);
# - each layer links as a whole archive against the layers below it alone, so a call into a
#   layer above is an undefined reference.

set(QW_LAYER_FOLDERS platform core compound doc view data snooker link engine app sheets launcher)
set(QW_LAYER_CHECK_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/QwCheckIncludes.cmake)
set_property(GLOBAL PROPERTY QW_PURE_SOURCES "")

# Walk the link closure of a target and stop the configuration when any Qt target or library
# appears in it.
function(_qw_collect_links target out_var)
  set(seen ${${out_var}})
  if(target IN_LIST seen)
    return()
  endif()
  list(APPEND seen ${target})
  if(TARGET ${target})
    get_target_property(aliased ${target} ALIASED_TARGET)
    if(aliased)
      _qw_collect_links(${aliased} seen)
    endif()
    foreach(prop LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(libs ${target} ${prop})
      if(libs)
        foreach(lib ${libs})
          string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
          _qw_collect_links(${lib} seen)
        endforeach()
      endif()
    endforeach()
  endif()
  set(${out_var} ${seen} PARENT_SCOPE)
endfunction()

function(qw_assert_no_qt target)
  set(closure "")
  _qw_collect_links(${target} closure)
  foreach(item ${closure})
    if(item MATCHES "^Qt[0-9]*::" OR item MATCHES "[Qq]t[0-9]*(Core|Gui|Widgets)")
      message(FATAL_ERROR "${target} must not depend on Qt, but its link closure holds ${item}")
    endif()
  endforeach()
endfunction()

# qw_add_layer(NAME [BELOW lower-layer...]): the library qwNAME from src/NAME/*.cpp (not its qt/
# folder), linking the libraries of the layers below.
function(qw_add_layer name)
  cmake_parse_arguments(ARG "" "" "BELOW" ${ARGN})
  set(dir ${PROJECT_SOURCE_DIR}/src/${name})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${dir}/*.h)
  add_library(qw${name} STATIC ${sources})
  target_include_directories(qw${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  set(allowed ${name})
  foreach(below ${ARG_BELOW})
    target_link_libraries(qw${name} PUBLIC qw${below})
    get_property(below_allowed GLOBAL PROPERTY QW_LAYER_ALLOWS_${below})
    list(APPEND allowed ${below_allowed})
  endforeach()
  list(REMOVE_DUPLICATES allowed)
  set_property(GLOBAL PROPERTY QW_LAYER_ALLOWS_${name} ${allowed})
  set_property(GLOBAL APPEND PROPERTY QW_PURE_SOURCES ${sources})
  # Checked once the whole project is configured, so that links added later count too. A
  # deferred call reads variables when it runs: the target's name is written into it now.
  cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL qw_assert_no_qt qw${name})")

  set(forbidden ${QW_LAYER_FOLDERS})
  list(REMOVE_ITEM forbidden ${allowed})
  list(JOIN forbidden "|" forbidden_pattern)
  set(files ${sources} ${headers})
  # At configuration, and as a build step that runs again whenever one of the files changes.
  set(FILE_LIST ${CMAKE_CURRENT_BINARY_DIR}/qw${name}_files.txt)
  file(WRITE ${FILE_LIST} "${files}")
  set(FORBIDDEN ${forbidden_pattern})
  set(LAYER ${name})
  include(${QW_LAYER_CHECK_SCRIPT})
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/qw${name}_includes.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DFILE_LIST=${FILE_LIST} -DFORBIDDEN=${forbidden_pattern} -DLAYER=${name}
            -DSTAMP=${stamp} -P ${QW_LAYER_CHECK_SCRIPT}
    DEPENDS ${files} ${QW_LAYER_CHECK_SCRIPT}
    COMMENT "Checking that ${name} includes no layer above it"
    VERBATIM)
  add_custom_target(qw${name}_includes DEPENDS ${stamp})
  add_dependencies(qw${name} qw${name}_includes)

  # Linked whole against the layers below: an undefined reference names a call that points up.
  # (The browser's build links only the engine.)
  if(NOT EMSCRIPTEN)
    add_executable(qw${name}_links ${PROJECT_SOURCE_DIR}/cmake/layer_links.cpp)
    target_link_libraries(qw${name}_links PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,qw${name}>")
  endif()
endfunction()
