# The entries of the fuzz targets, as a library: the fuzz binaries call
# them, and so does the unit tests' replay of fuzz/regressions/.
if(NOT TARGET vek_fuzz_inputs)
  file(GLOB vek_fuzz_input_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
  add_library(vek_fuzz_inputs STATIC ${vek_fuzz_input_sources})
  target_include_directories(vek_fuzz_inputs PUBLIC ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(vek_fuzz_inputs PUBLIC vek_extract vek_archive vek_decode vek_script vek_ui)
  target_link_libraries(vek_fuzz_inputs PRIVATE vek_flags)
endif()
