# The engine for web pages: web/engine/quarkwell-engine.mjs and its .wasm, an ES module that
# runs in browsers, workers and Node. Only the functions of src/engine/engine_api.h are exported.
file(STRINGS ${PROJECT_SOURCE_DIR}/src/engine/engine_api.h qw_api_lines REGEX "^[a-z].* qw_[a-z_]+\\(")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/engine/engine_api.h)
set(qw_exports "_malloc,_free")
foreach(line ${qw_api_lines})
  string(REGEX MATCH "qw_[a-z_]+" fn "${line}")
  string(APPEND qw_exports ",_${fn}")
endforeach()

add_executable(quarkwell-engine ${PROJECT_SOURCE_DIR}/cmake/layer_links.cpp)
target_link_libraries(quarkwell-engine PRIVATE qwengine)
set_target_properties(quarkwell-engine PROPERTIES SUFFIX ".mjs" RUNTIME_OUTPUT_DIRECTORY ${PROJECT_SOURCE_DIR}/web/engine)
target_link_options(quarkwell-engine PRIVATE
  -sMODULARIZE=1 -sEXPORT_ES6=1 -sEXPORT_NAME=QuarkwellEngine -sENVIRONMENT=web,worker,node
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432 -sTOTAL_STACK=1048576
  "-sEXPORTED_FUNCTIONS=${qw_exports}"
  "-sEXPORTED_RUNTIME_METHODS=['FS','UTF8ToString','stringToUTF8','lengthBytesUTF8','HEAPU8']"
  -sFORCE_FILESYSTEM=1)
