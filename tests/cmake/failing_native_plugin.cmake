# A plug-in of the tests' own, built from the library's core, whose one native
# fails by an exception (host/fixtures/failing_native_plugin.cpp). Built as
# the library is, so its copy of the core stays its own.
add_library(failing_native_plugin SHARED
  ${CMAKE_CURRENT_SOURCE_DIR}/host/fixtures/failing_native_plugin.cpp)
target_link_libraries(failing_native_plugin PRIVATE quillmere_core)
target_include_directories(failing_native_plugin PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
quillmere_warnings(failing_native_plugin)
set_target_properties(failing_native_plugin PROPERTIES
  CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
if(WIN32)
  set_target_properties(failing_native_plugin PROPERTIES PREFIX "")
else()
  target_link_options(failing_native_plugin PRIVATE -Wl,--no-undefined -Wl,--exclude-libs,ALL)
endif()
add_dependencies(quillmere_host_tests failing_native_plugin)
# The tests find it beside the library by its file name.
target_compile_definitions(quillmere_host_tests PRIVATE
  FAILING_NATIVE_PLUGIN_FILE="$<TARGET_FILE_NAME:failing_native_plugin>")
