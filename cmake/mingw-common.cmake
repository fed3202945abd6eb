# Shared part of the mingw-w64 toolchain files. The -win32 compilers keep the
# program free of winpthreads; everything is linked statically so that the
# module runs on a bare Windows without extra DLLs.
set(CMAKE_C_COMPILER ${VEK_MINGW_PREFIX}-gcc-win32)
set(CMAKE_CXX_COMPILER ${VEK_MINGW_PREFIX}-g++-win32)
set(CMAKE_RC_COMPILER ${VEK_MINGW_PREFIX}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${VEK_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Only 64-bit programs can run here (Wine64 on a kernel without 32-bit support).
if(VEK_MINGW_PREFIX STREQUAL "x86_64-w64-mingw32" AND EXISTS /usr/lib/wine/wine64)
  set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)
endif()
