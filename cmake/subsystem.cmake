# Each subsystem folder under src/ is one static library. A file named
# *_win32.cpp or *_posix.cpp is the platform seam and is built only on its
# platform; *_main*.cpp files are program entry points and stay out.
function(vek_subsystem_sources out dir)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "_(win32|posix)\\.cpp$")
  list(FILTER sources EXCLUDE REGEX "_main(_win32|_posix)?\\.cpp$")
  file(GLOB platform CONFIGURE_DEPENDS ${dir}/*_${VEK_PLATFORM}.cpp)
  list(FILTER platform EXCLUDE REGEX "_main(_win32|_posix)?\\.cpp$")
  set(${out} ${sources} ${platform} PARENT_SCOPE)
endfunction()

function(vek_add_subsystem name)
  vek_subsystem_sources(sources ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT sources)
    # A subsystem whose first files are still being written.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE vek_flags ${ARGN})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC vek_flags ${ARGN})
endfunction()

# Windows programs carry the string table as a resource; every program and
# test binary that looks texts up by id needs it.
function(vek_add_string_resources target)
  if(WIN32)
    target_sources(${target} PRIVATE ${VEK_STRINGS_RC})
  endif()
endfunction()
