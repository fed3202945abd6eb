# GoogleTest is built from Debian's sources for every target, so the native
# and the cross-compiled test binaries use the same framework.
set(VEK_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest source tree")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
add_subdirectory(${VEK_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# GCC 12 warns falsely about the framework's own string code.
target_compile_options(gtest PRIVATE -Wno-restrict)
if(VEK_SANITIZE)
  foreach(t gtest gtest_main gmock gmock_main)
    target_compile_options(${t} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer)
  endforeach()
endif()
if(WIN32)
  # The win32 thread model lacks std::mutex; tests/support holds a
  # customisation header that GoogleTest picks up in place of its own.
  target_include_directories(gtest BEFORE PUBLIC ${PROJECT_SOURCE_DIR}/tests/support)
endif()
